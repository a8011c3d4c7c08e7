/*
 * Builds the SELECT statements for the industrial-accident tables and for DenanDetailRJ. Each Sel
 * method adds its key conditions to a statement sorted by record number and hands text and
 * parameters to the caller's query through prepare, leaving the opening to the caller.
 * GetLastRousaiSirial alone works on the object's own query.
 */
#include "practicedata/DBComJPLUS.h"

#include "db/DBConnect.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;
using namespace Qt::Literals::StringLiterals;

namespace {

// The order is set before the callers add their conditions, so this relies on Sql putting its
// parts in place when prepare is called, whatever the order of the calls.
Sql rousaiD() {
    return Sql(u"SELECT * FROM ROUSAID "_s).orderBy(u"RD_REC_NO"_s);
}

// Start of all three ROUSAIK look-ups, so a change of order here changes each of them.
Sql rousaiK() {
    return Sql(u"SELECT * FROM ROUSAIK "_s).orderBy(u"RK_REC_NO"_s);
}

Sql denAnpoRJ() {
    return Sql(u"SELECT * FROM DenanDetailRJ "_s).orderBy(u"RJ_REC_NO"_s);
}

} // namespace

// FTDBConnect is looked at only here. If it is still null, the query starts without a connection
// and no method of this class attaches one later, so the connection object has to exist first.
TFTDBComJPLUS::TFTDBComJPLUS() : ComJPLUSQry(FTDBConnect ? &FTDBConnect->FMainCon : nullptr) {}

void TFTDBComJPLUS::SelRousaiKnoym(TDBQuery& qry, const QString& roKnoym) {
    Sql(u"SELECT * FROM ROUSAI "_s).eq(u"RO_KNOYM"_s, roKnoym).orderBy(u"RO_REC_NO"_s).prepare(qry);
}

int TFTDBComJPLUS::GetLastRousaiSirial() {
    return GetLastSirial(ComJPLUSQry, u"ROUSAI"_s, u"RO_SIRIAL"_s);
}

void TFTDBComJPLUS::SelRousaiDKnoym(TDBQuery& qry, const QString& rdKnoym) {
    rousaiD().eq(u"RD_KNOYM"_s, rdKnoym).prepare(qry);
}

void TFTDBComJPLUS::SelRousaiDFusyo(TDBQuery& qry, const QString& rdKnoym, const QString& rdFscd,
                                    const QDateTime& rdSyymd) {
    rousaiD()
        .eq(u"RD_KNOYM"_s, rdKnoym)
        .eq(u"RD_FSCD"_s, rdFscd)
        .eq(u"RD_SYYMD"_s, dateParam(rdSyymd))
        .prepare(qry);
}

// BETWEEN takes in both bounds, and one column needs two parameter names. Text order puts the
// chart first: "123450604" to "123450606" gives April to June of chart 12345.
void TFTDBComJPLUS::SelRousaiDKnoymRange(TDBQuery& qry, const QString& knoymS,
                                         const QString& knoymE) {
    rousaiD().between(u"RD_KNOYM"_s, u"KNOYM_S"_s, knoymS, u"KNOYM_E"_s, knoymE).prepare(qry);
}

void TFTDBComJPLUS::SelRousaiKKnoym(TDBQuery& qry, const QString& rkKnoym) {
    rousaiK().eq(u"RK_KNOYM"_s, rkKnoym).prepare(qry);
}

void TFTDBComJPLUS::SelRousaiKFusyo(TDBQuery& qry, const QString& rkKnoym, const QString& rkFscd,
                                    const QDateTime& rkSyymd) {
    rousaiK()
        .eq(u"RK_KNOYM"_s, rkKnoym)
        .eq(u"RK_FSCD"_s, rkFscd)
        .eq(u"RK_SYYMD"_s, dateParam(rkSyymd))
        .prepare(qry);
}

void TFTDBComJPLUS::SelRousaiKKnoymBui(TDBQuery& qry, const QString& rkKnoym,
                                       const QString& rkBui) {
    rousaiK().eq(u"RK_KNOYM"_s, rkKnoym).eq(u"RK_BUINO"_s, rkBui).prepare(qry);
}

void TFTDBComJPLUS::SelRousaiTKnoym(TDBQuery& qry, const QString& rtKnoym) {
    Sql(u"SELECT * FROM ROUSAIT "_s)
        .eq(u"RT_KNOYM"_s, rtKnoym)
        .orderBy(u"RT_REC_NO"_s)
        .prepare(qry);
}

// DenanDetailRJ holds chart and month in two columns, so "12345" and "0604" are passed apart and
// not as a knoym.
void TFTDBComJPLUS::SelDenAnpoRJSetKarteSjym(TDBQuery& qry, const QString& rjKarute,
                                             const QString& rjSjym) {
    denAnpoRJ().eq(u"RJ_KARUTE"_s, rjKarute).eq(u"RJ_SJYM"_s, rjSjym).prepare(qry);
}

void TFTDBComJPLUS::SelDenAnpoRJSetBuiKar(TDBQuery& qry, const QString& rjKarute,
                                          const QString& rjSjym, const QString& rjFscd,
                                          const QDateTime& rjSyymd) {
    denAnpoRJ()
        .eq(u"RJ_KARUTE"_s, rjKarute)
        .eq(u"RJ_SJYM"_s, rjSjym)
        .eq(u"RJ_FSCD"_s, rjFscd)
        .eq(u"RJ_SYYMD"_s, dateParam(rjSyymd))
        .prepare(qry);
}
