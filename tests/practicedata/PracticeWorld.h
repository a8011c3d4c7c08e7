#pragma once

#include "DBWorld.h"
#include "practicedata/DBCom.h"
#include "practicedata/DBModules.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The practice tables, fresh and empty, in a database of their own ("smk_practice") on the main
// and the online qualification connections; the era list read from "jdata".
class PracticeTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs statements without parameters on the main connection.
    void exec(const QString& sql);
    // The values of column `name` ("NULL" for NULL) in the rows of a query prepared by `prepare`,
    // opened on FMainCon.
    QStringList column(const std::function<void(TDBQuery&)>& prepare, const QString& name);
    // The first column of the rows of `sql`.
    QStringList column(const QString& sql);
    // Has the server drop `con`'s session, as a lost network would.
    void killConnection(TDBConnection& con);

    DBWorld world{DBModuleSet{CreateDBModules, FreeDBModules}};
    TDBConnection& main = FTDBConnect->FMainCon;
};

// One call of a writer: whether it reports success and, when not, its errMsg.
struct WriterCase {
    const char* what;
    std::function<bool(QString&)> write;
    bool ok;
    const char* errMsg;
};
// Runs the writers in order, checking each one's result and message, and that ComQry is closed
// after it.
void expectWriters(const std::vector<WriterCase>& cases);

QDateTime day(int y, int m, int d);
inline QString u8(const char* text) {
    return QString::fromUtf8(text);
}
inline QStringList u8list(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// Patients, insured persons, JYUSIN2 rows and insurers that the patient and insured-person tests
// share: chart 00001 with two history rows (ended 2020-03-31 and 2021-06-30) and its insured
// person 00001 with the same history; 00002 with an insured person without a mark; 00003 and
// 00004 whose insured-person code 00099 has no row.
extern const char* const SEED_PEOPLE;
