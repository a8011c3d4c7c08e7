// The online qualification history of TFTDBCom.

#include "common/SmkException.h"
#include "db/DBArrayStatement.h"
#include "db/DBConnection.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/OnlineQualification.h"
#include "practicedata/PracticeSql.h"

using namespace Qt::Literals::StringLiterals;
using practice_sql::Sql;

namespace {

using Entry = TResultOfQualificationConfirmation;

// Upper limit of rows for one execution. With 2500 entries, AddInsuhistory executes three times,
// with 1000, 1000 and 500 rows.
constexpr int BATCH_ROWS = 1000;

// Placeholder 0 stands for MedicalInstitutionCode and placeholder n for entry n - 1 of
// InsuhistoryEntryColumns(). The callback in AddInsuhistory relies on exactly this order. Because
// of IGNORE, a row that collides with a unique key is skipped by MySQL and does not fail the whole
// batch.
QString insertText() {
    QStringList lines{QStringLiteral("INSERT IGNORE INTO insuhistory ( "),
                      QStringLiteral("MedicalInstitutionCode")};
    for (const auto& column : InsuhistoryEntryColumns())
        lines << QStringLiteral(", ") + QString::fromLatin1(column.first);
    // The extra one is the institution code, which is not in the column list: 33 listed columns
    // give 34 question marks.
    const QString row =
        u'(' + QStringList(InsuhistoryEntryColumns().size() + 1, QStringLiteral("?")).join(u',') +
        u')';
    lines << QStringLiteral(") VALUES ") + row;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// The one mapping between table columns and members, used to write the INSERT, to bind its values
// and to read rows back. A pair added here takes part in all three, so the column has to exist in
// insuhistory under that very name.
const QList<QPair<const char*, QString Entry::*>>& InsuhistoryEntryColumns() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QList<QPair<const char*, QString Entry::*>> columns = {
        {"ProcessExecutionTime", &Entry::ProcessExecutionTime},
        {"QualificationConfirmationLoginId", &Entry::QualificationConfirmationLoginId},
        {"QualificationConfirmationDate", &Entry::QualificationConfirmationDate},
        {"QualificationValidity", &Entry::QualificationValidity},
        {"InsuredCardClassification", &Entry::InsuredCardClassification},
        {"InsurerNumber", &Entry::InsurerNumber},
        {"InsuredCardSymbol", &Entry::InsuredCardSymbol},
        {"InsuredIdentificationNumber", &Entry::InsuredIdentificationNumber},
        {"InsuredBranchNumber", &Entry::InsuredBranchNumber},
        {"PersonalFamilyClassification", &Entry::PersonalFamilyClassification},
        {"InsuredName", &Entry::InsuredName},
        {"Name", &Entry::Name},
        {"NameOfOther", &Entry::NameOfOther},
        {"NameKana", &Entry::NameKana},
        {"NameOfOtherKana", &Entry::NameOfOtherKana},
        {"Sex1", &Entry::Sex1},
        {"Sex2", &Entry::Sex2},
        {"Birthdate", &Entry::Birthdate},
        {"Address", &Entry::Address},
        {"PostNumber", &Entry::PostNumber},
        {"QualificationDate", &Entry::QualificationDate},
        {"InsuredCertificateIssuanceDate", &Entry::InsuredCertificateIssuanceDate},
        {"InsuredCardValidDate", &Entry::InsuredCardValidDate},
        {"InsuredCardExpirationDate", &Entry::InsuredCardExpirationDate},
        {"InsuredPartialContributionRatio", &Entry::InsuredPartialContributionRatio},
        {"PreschoolClassification", &Entry::PreschoolClassification},
        {"InsurerName", &Entry::InsurerName},
        {"ElderlyRecipientCertificateDate", &Entry::ElderlyRecipientCertificateDate},
        {"ElderlyRecipientValidStartDate", &Entry::ElderlyRecipientValidStartDate},
        {"ElderlyRecipientValidEndDate", &Entry::ElderlyRecipientValidEndDate},
        {"ElderlyRecipientContributionRatio", &Entry::ElderlyRecipientContributionRatio},
        {"ReferenceNumber", &Entry::ReferenceNumber},
        {"PublicExpenseFlg", &Entry::PublicExpenseFlg}};
    return columns;
}

// Failures leave this method as exceptions; the result is true on each normal return and errMsg
// stays empty. An empty result list counts as success and sends nothing.
bool TFTDBCom::AddInsuhistory(TResSearch& resSearch, QString& errMsg) {
    errMsg.clear();
    OnshiQry.close();
    const QList<Entry>& entries = resSearch.ResultList;
    if (entries.isEmpty())
        return true;
    TDBConnection* con = OnshiQry.connection();
    // Has to come before the statement is built, because that dereferences the pointer.
    if (!con)
        throw databaseError(QStringLiteral("接続が設定されていません"));
    // Array binding: one execution per batch carries all its rows.
    TDBArrayStatement insert(*con, insertText());
    const QString noData = QString::fromUtf8(NO_DATA);
    const auto& columns = InsuhistoryEntryColumns();
    const QString& institution = resSearch.MessageHeader.MedicalInstitutionCode;
    for (qsizetype start = 0; start < entries.size(); start += BATCH_ROWS) {
        // The last batch may be shorter. Both arguments of min are qsizetype, and the result is at
        // most 1000, so the cast to int loses nothing.
        const int rows = static_cast<int>(std::min<qsizetype>(BATCH_ROWS, entries.size() - start));
        // The row number is relative to the batch: with start 1000, row 5 reads entries[1005].
        // Column 0 is the institution code, the same for all rows, and column 1 is columns[0]. The
        // returned pointers refer to strings inside resSearch, so that object must stay unchanged
        // during the execution.
        insert.execute(rows, [&](int row, int column) -> const QString* {
            const QString& text =
                column == 0 ? institution : entries[start + row].*columns[column - 1].second;
            // The NO_DATA marker is not handed over as text; nullptr takes its place.
            // GetInsuhistory goes the other way with GetFieldStrOrNoData.
            return text == noData ? nullptr : &text;
        });
    }
    return true;
}

// Replaces the institution code and the result list in resSearch; the rest of the object is left
// as it was. The newest execution time comes first.
void TFTDBCom::GetInsuhistory(const QString& medicalInstitutionCode, const QString& startTime,
                              const QString& endTime, TResSearch& resSearch) {
    Sql(u"SELECT * FROM insuhistory "_s)
        .eq(u"MedicalInstitutionCode"_s, medicalInstitutionCode)
        .between(u"ProcessExecutionTime"_s, u"ProcessExecutionTimeS"_s, startTime,
                 u"ProcessExecutionTimeE"_s, endTime)
        .orderBy(u"ProcessExecutionTime DESC, Name, Birthdate"_s)
        .prepare(OnshiQry);
    // Created before open(), so that its scope also covers an exception thrown by open() or by the
    // reading loop.
    CloseOnExit guard{OnshiQry};
    OnshiQry.open();
    resSearch.MessageHeader.MedicalInstitutionCode = medicalInstitutionCode;
    // Cleared only once the query is open: if open() throws, the previous list is still there.
    resSearch.ResultList.clear();
    for (OnshiQry.first(); !OnshiQry.eof(); OnshiQry.next()) {
        Entry entry;
        // Fields are found by name, so the column order behind SELECT * does not matter.
        for (const auto& [name, member] : InsuhistoryEntryColumns())
            entry.*member = GetFieldStrOrNoData(OnshiQry.fieldByName(QString::fromLatin1(name)));
        resSearch.ResultList << entry;
    }
}

// Gives each institution code in the history once, in ascending order, and replaces what getList
// held.
void TFTDBCom::GetInsuhistoryMedicalInstitutionCodeList(QStringList& getList) {
    PrepareQuery(OnshiQry,
                 QStringLiteral("SELECT DISTINCT(MedicalInstitutionCode) FROM insuhistory ") +
                     QStringLiteral("  ORDER BY MedicalInstitutionCode"));
    CloseOnExit guard{OnshiQry};
    OnshiQry.open();
    getList.clear();
    for (OnshiQry.first(); !OnshiQry.eof(); OnshiQry.next())
        getList << OnshiQry.fields(0).asString();
}
