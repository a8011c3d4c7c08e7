/*
 * Declares the look-ups for industrial-accident records and their claim details. A caller passes
 * its own query, gets it filled, then opens and reads it; only the last serial is fetched at once.
 */
#pragma once

#include "db/DBQuery.h"

#include <QDateTime>
#include <QString>

// Industrial-accident records of the judo-therapy side. Conventions as in TFTDBComJ; look-ups use
// ComJPLUSQry.
class TFTDBComJPLUS {
public:
    TFTDBComJPLUS();

    // Holds the address of the connection, which therefore has to outlive this object. Only
    // GetLastRousaiSirial uses it.
    TDBQuery ComJPLUSQry; // on FMainCon

    void SelRousaiKnoym(TDBQuery& qry, const QString& roKnoym);
    int GetLastRousaiSirial();
    void SelRousaiDKnoym(TDBQuery& qry, const QString& rdKnoym);
    void SelRousaiDFusyo(TDBQuery& qry, const QString& rdKnoym, const QString& rdFscd,
                         const QDateTime& rdSyymd);
    void SelRousaiDKnoymRange(TDBQuery& qry, const QString& knoymS, const QString& knoymE);
    void SelRousaiKKnoym(TDBQuery& qry, const QString& rkKnoym);
    void SelRousaiKFusyo(TDBQuery& qry, const QString& rkKnoym, const QString& rkFscd,
                         const QDateTime& rkSyymd);
    // The part is matched as text, so it must be written just as RK_BUINO stores it.
    void SelRousaiKKnoymBui(TDBQuery& qry, const QString& rkKnoym, const QString& rkBui);
    void SelRousaiTKnoym(TDBQuery& qry, const QString& rtKnoym);
    void SelDenAnpoRJSetKarteSjym(TDBQuery& qry, const QString& rjKarute, const QString& rjSjym);
    void SelDenAnpoRJSetBuiKar(TDBQuery& qry, const QString& rjKarute, const QString& rjSjym,
                               const QString& rjFscd, const QDateTime& rjSyymd);
};

extern TFTDBComJPLUS* FTDBComJPLUS;
