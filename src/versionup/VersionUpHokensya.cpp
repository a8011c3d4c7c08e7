// The version-up engine: the insurer master update.
#include "db/DBComBase.h"
#include "db/DBConnect.h"
#include "db/DBFuncCommon.h"
#include "versionup/VersionUpCom.h"
#include "versionup/VersionUpSupport.h"

using namespace verup;

// ---- Insurer master ----

bool TVersionCom::UpdateHokensya(QString& errMsg) {
    errMsg.clear();
    // Read once and raised before each insert: with 120 as the last serial, the added insurers get
    // 121, 122 and so on.
    int serial = FTDBComBase->GetLastHokenSirial();
    // The order of both arrays is the column order of the CSV file. Moving a name would write
    // values into the wrong column.
    static const char* const textColumns[] = {"HO_SYUB",  "HO_HOCD",  "HO_HKCD",  "HO_EDA",
                                              "HO_KANA",  "HO_NAME1", "HO_NAME2", "HO_ZIP",
                                              "HO_ADDR1", "HO_ADDR2"};
    static const char* const integerColumns[] = {"HO_HFUTAN1", "HO_HFUTAN2", "HO_HFUTAN3",
                                                 "HO_KFUTAN1", "HO_KFUTAN2", "HO_KFUTAN3"};
    // Fields 1 to 17 in their columns' order.
    auto columnOf = [](int field) -> QString {
        // Field 0 is the operation, so counting starts at 1: field 1 is HO_SYUB, 11 is HO_HFUTAN1
        // and 17 is HO_FUKEN.
        if (field <= 10)
            return QString::fromLatin1(textColumns[field - 1]);
        if (field <= 16)
            return QString::fromLatin1(integerColumns[field - 11]);
        return QStringLiteral("HO_FUKEN");
    };
    // These bounds must match the integer range in columnOf.
    auto isInteger = [](int field) { return field >= 11 && field <= 16; };

    TDBQuery& q = *HokensyaQ;
    // The constructor gives this query no connection, so it is set on each call.
    q.setConnection(&FTDBConnect->FMainCon);
    CloseOnExit closer{q};
    for (const QString& line : readTextLines(besideProgram(QStringLiteral("HokensyaUpdate.csv")))) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // A line that adds or changes needs fields 0 to 17, because at() requires an existing
        // index.
        const QStringList fields = csvFields(line);
        const QString& code = fieldAt(fields, 18);
        FTDBComBase->SelHokenCODE(q, code);
        q.open();
        q.first();
        const bool found = !q.eof();
        const QString& operation = fields.at(0);
        // Adding needs an unknown code, changing and deleting a known one; other combinations do
        // nothing. Running the same file again therefore adds no insurer twice.
        if (operation == u"1" && !found) {
            FTDBComBase->PrepareAppend(q, QStringLiteral("HOKENSYA"));
            q.open();
            q.append();
            q.fieldByName(QStringLiteral("HO_SIRIAL")).setAsInteger(++serial);
            for (int field = 1; field <= 17; ++field) {
                TDBField column = q.fieldByName(columnOf(field));
                if (isInteger(field))
                    SetFieldIntOrNull(column, fields.at(field));
                else
                    SetFieldStrOrNull(column, fields.at(field));
            }
            q.fieldByName(QStringLiteral("HO_CODE")).setAsString(code);
            q.post();
        } else if (operation == u"2" && found) {
            // Read before the close, while the found record is still open, to tie the UPDATE to
            // that one record.
            const int recNo = q.fieldByName(QStringLiteral("HO_REC_NO")).asInteger();
            q.close();
            q.clearSql();
            QStringList assignments;
            // Both %1 are replaced, giving for example "HO_ZIP = :HO_ZIP", so the loop below finds
            // each parameter by its column name. HO_CODE and HO_SIRIAL stay unchanged.
            for (int field = 1; field <= 17; ++field)
                assignments << QStringLiteral("%1 = :%1").arg(columnOf(field));
            q.addSql(QStringLiteral("UPDATE HOKENSYA SET ") +
                     assignments.join(QStringLiteral(", ")));
            q.addSql(QStringLiteral("  WHERE HO_REC_NO = :HO_REC_NO "));
            for (int field = 1; field <= 17; ++field) {
                TDBParam& param = q.paramByName(columnOf(field));
                bool ok = false;
                // For integer columns "30" is stored as 30, while an empty or non-numeric text
                // becomes NULL and not 0.
                const int number = fields.at(field).toInt(&ok);
                if (!isInteger(field))
                    SetParamStrOrNull(param, fields.at(field));
                else if (ok)
                    param.setValue(number);
                else
                    param.setNull(QMetaType::Int);
            }
            q.paramByName(QStringLiteral("HO_REC_NO")).setValue(recNo);
            q.execSql();
        } else if (operation == u"3" && found) {
            const int recNo = q.fieldByName(QStringLiteral("HO_REC_NO")).asInteger();
            q.close();
            q.setSql(QStringLiteral("DELETE FROM HOKENSYA WHERE HO_REC_NO = :HO_REC_NO"));
            q.paramByName(QStringLiteral("HO_REC_NO")).setValue(recNo);
            q.execSql();
        }
        // Also closes the look-up of lines that changed nothing, before the query is reused for
        // the next code.
        q.close();
    }
    return true;
}
