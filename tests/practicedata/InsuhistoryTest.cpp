/*
 * Tests how qualification results are written to the insuhistory table and read back.
 * AddInsuhistory() stores a result list under the institution code of its header, and
 * GetInsuhistory() returns the rows of one code within a range of times. The tests compare both
 * with direct SQL and count the statements the writer sends. A failing database shows up as an
 * SmkException, not as a false result.
 */
#include "PracticeWorld.h"
#include "common/SmkException.h"
#include "db/DBConnect.h"
#include "practicedata/OnlineQualification.h"

namespace {

class InsuhistoryTest : public PracticeTest {
protected:
    // Prepared-statement executions of the qualification connection's session so far.
    int executions() {
        // Session counters belong to one connection, so the query has to run on the connection
        // that is being measured.
        TDBQuery q(&FTDBConnect->FOnshiCon);
        q.setSql(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt_execute'"));
        q.open();
        // Each row of SHOW STATUS is a name and a value; field 1 is the value.
        return q.fields(1).asInteger();
    }
    int rows() {
        return column(QStringLiteral("SELECT COUNT(*) FROM insuhistory")).value(0).toInt();
    }
};

TResultOfQualificationConfirmation entry(const QString& time, const QString& reference,
                                         const QString& name) {
    TResultOfQualificationConfirmation e;
    e.ProcessExecutionTime = time;
    e.ReferenceNumber = reference;
    e.Name = name;
    e.Birthdate = QStringLiteral("19800101");
    // Both fields carry the text for missing data, which AddInsuhistory() stores as NULL.
    e.NameKana = e.InsurerName = QString::fromUtf8("データなしKoamura");
    return e;
}

} // namespace

TEST_F(InsuhistoryTest, AddsAThousandRowsPerExecutionAndSkipsKnownKeys) {
    TResSearch res;
    res.MessageHeader.MedicalInstitutionCode = QStringLiteral("1312345678");
    for (int i = 0; i < 2500; ++i)
        res.ResultList << entry(QStringLiteral("20240101120000"),
                                QStringLiteral("R%1").arg(i, 4, 10, QChar(u'0')),
                                QStringLiteral("first"));
    QString errMsg;
    int before = executions();
    EXPECT_TRUE(FTDBCom->AddInsuhistory(res, errMsg));
    // 2500 rows at a thousand per execution make 1000, 1000 and 500. Reading the counter does not
    // raise it, or the empty list at the end could not give 0.
    EXPECT_EQ(executions() - before, 3);
    EXPECT_EQ(rows(), 2500);

    // Five known keys and five new ones: the known rows keep their values.
    res.ResultList.clear();
    // R2495 to R2499 are already stored and R2500 to R2504 are new, so 2505 rows remain.
    for (int i = 2495; i < 2505; ++i)
        res.ResultList << entry(QStringLiteral("20240101120000"),
                                QStringLiteral("R%1").arg(i, 4, 10, QChar(u'0')),
                                QStringLiteral("second"));
    before = executions();
    EXPECT_TRUE(FTDBCom->AddInsuhistory(res, errMsg));
    EXPECT_EQ(executions() - before, 1);
    EXPECT_EQ(rows(), 2505);
    EXPECT_EQ(column(QStringLiteral("SELECT Name, COUNT(*) FROM insuhistory GROUP BY Name "
                                    "ORDER BY Name")),
              (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM insuhistory WHERE Name = 'second'")),
              QStringList{QStringLiteral("5")});

    res.ResultList.clear();
    before = executions();
    EXPECT_TRUE(FTDBCom->AddInsuhistory(res, errMsg));
    // An empty list succeeds without sending a statement.
    EXPECT_EQ(executions() - before, 0);
}

TEST_F(InsuhistoryTest, ReadsNewestFirstWithTheNoDataText) {
    TResSearch res;
    res.MessageHeader.MedicalInstitutionCode = QStringLiteral("0100000001");
    res.ResultList
        << entry(QStringLiteral("20240101090000"), QStringLiteral("1"), QStringLiteral("B"))
        << entry(QStringLiteral("20240102090000"), QStringLiteral("2"), QStringLiteral("B"))
        << entry(QStringLiteral("20240102090000"), QStringLiteral("3"), QStringLiteral("A"))
        << entry(QStringLiteral("20240103090000"), QStringLiteral("4"), u8("it's 100%"));
    res.ResultList[3].NameKana = QString(); // an empty text, not an absent one
    QString errMsg;
    ASSERT_TRUE(FTDBCom->AddInsuhistory(res, errMsg));
    res.MessageHeader.MedicalInstitutionCode = QStringLiteral("0100000000");
    // The time lies within the range read below, so only the institution code keeps this row out.
    res.ResultList = {entry(QStringLiteral("20240102090000"), QStringLiteral("5"), u8("other"))};
    ASSERT_TRUE(FTDBCom->AddInsuhistory(res, errMsg));
    // Entries 1, 2, 3 and 5 held the no-data text; entry 4 was given an empty one.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM insuhistory WHERE NameKana IS NULL")),
              QStringList{QStringLiteral("4")});

    TResSearch read;
    FTDBCom->GetInsuhistory(QStringLiteral("0100000001"), QStringLiteral("20240102000000"),
                            QStringLiteral("20240103235959"), read);
    EXPECT_EQ(read.MessageHeader.MedicalInstitutionCode, QStringLiteral("0100000001"));
    QStringList references, kana;
    for (const auto& e : read.ResultList) {
        references << e.ReferenceNumber;
        kana << e.NameKana;
    }
    // Entry 1 lies before the range. Entries 2 and 3 share one time, and 3, with the name A, comes
    // before 2 with the name B.
    EXPECT_EQ(references,
              (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")}));
    // NULL reads as the no-data text; an empty text stays empty.
    EXPECT_EQ(kana, (QStringList{QString(), u8("データなしKoamura"), u8("データなしKoamura")}));
    EXPECT_EQ(read.ResultList[0].Name, u8("it's 100%"));
    EXPECT_EQ(read.ResultList[0].InsurerName, u8("データなしKoamura"));
    // The shared query must be closed again after reading.
    EXPECT_FALSE(FTDBCom->OnshiQry.active());

    // The old content has to disappear: the list is replaced, not extended.
    QStringList codes{QStringLiteral("stale")};
    FTDBCom->GetInsuhistoryMedicalInstitutionCodeList(codes);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("0100000000"), QStringLiteral("0100000001")}));
}

TEST_F(InsuhistoryTest, DatabaseErrorsReachTheCaller) {
    TResSearch res;
    res.MessageHeader.MedicalInstitutionCode = QStringLiteral("1312345678");
    res.ResultList << entry(QStringLiteral("20240101120000"), QStringLiteral("1"),
                            QStringLiteral("A"));
    QString errMsg;

    // A connection the server has dropped.
    killConnection(FTDBConnect->FOnshiCon);
    EXPECT_THROW(FTDBCom->AddInsuhistory(res, errMsg), SmkException);
    // Drops the dead connection, so that the next case fails because of the missing table and not
    // because of the lost connection.
    FTDBConnect->FOnshiCon.close();

    exec(QStringLiteral("DROP TABLE insuhistory"));
    try {
        FTDBCom->AddInsuhistory(res, errMsg);
        // Reached only if nothing was thrown. EXPECT_THROW would not do here, as the message is
        // checked too.
        ADD_FAILURE() << "no error for a missing table";
    } catch (const SmkException& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("insuhistory")))
            << e.message().toStdString();
    }
}
