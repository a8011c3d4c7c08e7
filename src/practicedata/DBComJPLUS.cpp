#include "practicedata/DBComJPLUS.h"

#include "db/DBConnect.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;

TFTDBComJPLUS::TFTDBComJPLUS() : ComJPLUSQry(FTDBConnect ? &FTDBConnect->FMainCon : nullptr) {}

void TFTDBComJPLUS::SelRousaiKnoym(TDBQuery& qry, const QString& roKnoym) {
    SelectFrom(qry, QStringLiteral("ROUSAI"), {QStringLiteral("(RO_KNOYM = :RO_KNOYM)")},
               QStringLiteral("RO_REC_NO"), {{QStringLiteral("RO_KNOYM"), roKnoym}});
}

int TFTDBComJPLUS::GetLastRousaiSirial() {
    return GetLastSirial(ComJPLUSQry, QStringLiteral("ROUSAI"), QStringLiteral("RO_SIRIAL"));
}

void TFTDBComJPLUS::SelRousaiDKnoym(TDBQuery& qry, const QString& rdKnoym) {
    SelectFrom(qry, QStringLiteral("ROUSAID"), {QStringLiteral("(RD_KNOYM = :RD_KNOYM)")},
               QStringLiteral("RD_REC_NO"), {{QStringLiteral("RD_KNOYM"), rdKnoym}});
}

void TFTDBComJPLUS::SelRousaiDFusyo(TDBQuery& qry, const QString& rdKnoym, const QString& rdFscd,
                                    const QDateTime& rdSyymd) {
    SelectFrom(qry, QStringLiteral("ROUSAID"),
               {QStringLiteral("(RD_KNOYM = :RD_KNOYM)"), QStringLiteral("(RD_FSCD = :RD_FSCD)"),
                QStringLiteral("(RD_SYYMD = :RD_SYYMD)")},
               QStringLiteral("RD_REC_NO"),
               {{QStringLiteral("RD_KNOYM"), rdKnoym},
                {QStringLiteral("RD_FSCD"), rdFscd},
                {QStringLiteral("RD_SYYMD"), dateParam(rdSyymd)}});
}

void TFTDBComJPLUS::SelRousaiDKnoymRange(TDBQuery& qry, const QString& knoymS,
                                         const QString& knoymE) {
    SelectFrom(qry, QStringLiteral("ROUSAID"),
               {QStringLiteral("(RD_KNOYM BETWEEN :KNOYM_S AND :KNOYM_E)")},
               QStringLiteral("RD_REC_NO"),
               {{QStringLiteral("KNOYM_S"), knoymS}, {QStringLiteral("KNOYM_E"), knoymE}});
}

void TFTDBComJPLUS::SelRousaiKKnoym(TDBQuery& qry, const QString& rkKnoym) {
    SelectFrom(qry, QStringLiteral("ROUSAIK"), {QStringLiteral("(RK_KNOYM = :RK_KNOYM)")},
               QStringLiteral("RK_REC_NO"), {{QStringLiteral("RK_KNOYM"), rkKnoym}});
}

void TFTDBComJPLUS::SelRousaiKFusyo(TDBQuery& qry, const QString& rkKnoym, const QString& rkFscd,
                                    const QDateTime& rkSyymd) {
    SelectFrom(qry, QStringLiteral("ROUSAIK"),
               {QStringLiteral("(RK_KNOYM = :RK_KNOYM)"), QStringLiteral("(RK_FSCD = :RK_FSCD)"),
                QStringLiteral("(RK_SYYMD = :RK_SYYMD)")},
               QStringLiteral("RK_REC_NO"),
               {{QStringLiteral("RK_KNOYM"), rkKnoym},
                {QStringLiteral("RK_FSCD"), rkFscd},
                {QStringLiteral("RK_SYYMD"), dateParam(rkSyymd)}});
}

void TFTDBComJPLUS::SelRousaiKKnoymBui(TDBQuery& qry, const QString& rkKnoym,
                                       const QString& rkBui) {
    SelectFrom(qry, QStringLiteral("ROUSAIK"),
               {QStringLiteral("(RK_KNOYM = :RK_KNOYM)"), QStringLiteral("(RK_BUINO = :RK_BUI)")},
               QStringLiteral("RK_REC_NO"),
               {{QStringLiteral("RK_KNOYM"), rkKnoym}, {QStringLiteral("RK_BUI"), rkBui}});
}

void TFTDBComJPLUS::SelRousaiTKnoym(TDBQuery& qry, const QString& rtKnoym) {
    SelectFrom(qry, QStringLiteral("ROUSAIT"), {QStringLiteral("(RT_KNOYM = :RT_KNOYM)")},
               QStringLiteral("RT_REC_NO"), {{QStringLiteral("RT_KNOYM"), rtKnoym}});
}

void TFTDBComJPLUS::SelDenAnpoRJSetKarteSjym(TDBQuery& qry, const QString& rjKarute,
                                             const QString& rjSjym) {
    SelectFrom(qry, QStringLiteral("DenanDetailRJ"),
               {QStringLiteral("(RJ_KARUTE = :RJ_KARUTE)"), QStringLiteral("(RJ_SJYM = :RJ_SJYM)")},
               QStringLiteral("RJ_REC_NO"),
               {{QStringLiteral("RJ_KARUTE"), rjKarute}, {QStringLiteral("RJ_SJYM"), rjSjym}});
}

void TFTDBComJPLUS::SelDenAnpoRJSetBuiKar(TDBQuery& qry, const QString& rjKarute,
                                          const QString& rjSjym, const QString& rjFscd,
                                          const QDateTime& rjSyymd) {
    SelectFrom(qry, QStringLiteral("DenanDetailRJ"),
               {QStringLiteral("(RJ_KARUTE = :RJ_KARUTE)"), QStringLiteral("(RJ_SJYM = :RJ_SJYM)"),
                QStringLiteral("(RJ_FSCD = :RJ_FSCD)"), QStringLiteral("(RJ_SYYMD = :RJ_SYYMD)")},
               QStringLiteral("RJ_REC_NO"),
               {{QStringLiteral("RJ_KARUTE"), rjKarute},
                {QStringLiteral("RJ_SJYM"), rjSjym},
                {QStringLiteral("RJ_FSCD"), rjFscd},
                {QStringLiteral("RJ_SYYMD"), dateParam(rjSyymd)}});
}
