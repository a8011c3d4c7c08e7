/*
 * Declares the database access of the judo-therapy side as two kinds of method. Those that take a
 * query fill it for the caller, who then opens, reads and closes it; SelSyokenSoudanSetKarteSjym
 * is the exception and opens it too. Those that take no query answer or delete at once through the
 * object's own ComJQry. Because that query is shared, each such call replaces what the one before
 * left in it.
 */
#pragma once

#include "db/DBQuery.h"

#include <QDateTime>
#include <QString>

// Judo-therapy visits, injuries, daily records, remarks, consultations, receipts and claims.
// Preparers leave the caller's query closed with its text and parameters; look-ups and writers
// use ComJQry and leave it closed. A month "sjym" is an era year-month "YYMM"; a "knoym" is the
// chart number followed by one. Receipt tables are named by the caller: letters, digits and "_",
// optionally "database.table".
class TFTDBComJ {
public:
    TFTDBComJ();

    // Shared by the methods that take no query argument. Pass a query of your own to the
    // preparers: with this one, the next look-up would overwrite the prepared text before it is
    // opened.
    TDBQuery ComJQry; // on FMainCon

    // SQL has no parameter for a table name, so tableName has to become part of the statement
    // text, which is why its characters are restricted. The same goes for the other methods here
    // that take one.
    void SelMtokeiReceHoken(TDBQuery& qry, const QString& tableName, const QString& reExeym);
    void SelJyuNewInNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE);
    void SelJyuRireInNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE);
    void SelJyuNewInHokengai(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE);
    // Takes an era month where the calls above take a pair of dates: April of year 6 is "0604".
    void SelJyuRireInTuuin(TDBQuery& qry, const QString& argSjym);

    // Runs on ComJQry, so it may be called between preparing a caller's own query and opening it.
    // The other GetLast methods behave alike.
    int GetLastTuSirial();
    // A knoym is nine characters: chart "12345" in month "0604" gives "123450604".
    void SelTuSjym(TDBQuery& qry, const QString& tuKnoym);
    // Knoyms sort as text by chart first and month second. From "123450604" to "123450606" stays
    // within one chart, while bounds with different charts also span other months of the charts
    // between them.
    void SelTuStartEnd(TDBQuery& qry, const QString& tuKnoyms, const QString& tuKnoyme);
    void SelTuSjymOnly(TDBQuery& qry, const QString& sjym, bool isZeroNot);
    // An era month does not carry its era, so text order is not time order across a change of era:
    // "3104" is followed by "0105".
    void SelTuSjymOnlyRange(TDBQuery& qry, const QString& sjymS, const QString& sjymE,
                            bool isZeroNot);
    // TU_TUCNT numbers the month's records from 1, afresh on every open.
    void SelTuJyuSjymOnly(TDBQuery& qry, const QString& sjym);
    void SelTuLastAll(TDBQuery& qry);
    void SelTuLastKarte(TDBQuery& qry, const QString& tuKarte);
    // Takes the two parts of a knoym separately, "12345" and "0604", where SelTuSjym takes them
    // joined.
    void SelTuLastKarteSjym(TDBQuery& qry, const QString& tuKarte, const QString& tuSjym);
    void SelTuRangeExistsNiFromTo(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE);

    int GetLastSyoubyouSirial();
    void SelSyoubyouSirial(TDBQuery& qry, int sySirial);
    void SelSyoubyouStartEnd(TDBQuery& qry, const QDateTime& startD, const QDateTime& endD);
    void SelSyoubyouSjym(TDBQuery& qry, const QString& sjym);
    // Chart and month are separate arguments here; do not pass a knoym for either.
    void SelSyoubyouKarteSjym(TDBQuery& qry, const QString& karte, const QString& sjym);
    void SelSyoubyouKarteStartEnd(TDBQuery& qry, const QString& karte, const QDateTime& startD,
                                  const QDateTime& endD);
    void SelSyoubyouKarte(TDBQuery& qry, const QString& syKarute);
    void SelSyoubyouKarteFscd(TDBQuery& qry, const QString& syKarute, const QString& syFscd);
    void SelSyoubyouKarteFscdSyymd(TDBQuery& qry, const QString& syKarute, const QString& syFscd,
                                   const QDateTime& sySyymd);
    void SelSyoubyouGetsuji(TDBQuery& qry, const QDateTime& befYmd);

    int GetLastNiSirial();
    void SelNiSjymDay(TDBQuery& qry, const QString& niKarute, const QDateTime& niYmd);
    void SelNiSjymStartEnd(TDBQuery& qry, const QString& niKarute, const QDateTime& niYmds,
                           const QDateTime& niYmde);
    // Takes the month as "YYMM" text; the day and start-end calls above take real dates for the
    // same kind of record.
    void SelNiSjymMonth(TDBQuery& qry, const QString& niKarte, const QString& sjym);
    void SelNiRangeSjymDay(TDBQuery& qry, const QDateTime& niYmd);
    void SelNiRangeSjymDayStartEnd(TDBQuery& qry, const QDateTime& niYmds, const QDateTime& niYmde);
    void SelNiRangeSjymMonth(TDBQuery& qry, const QString& sjym);
    void SelNiJyuRangeSjymDay(TDBQuery& qry, const QDateTime& niYmd);
    void SelNiListKarute(TDBQuery& qry, const QDateTime& symds, const QDateTime& symde);
    void SelNiListYmd(TDBQuery& qry, const QDateTime& symds, const QDateTime& symde);
    void SelNiLastBeforeYmd(TDBQuery& qry, const QDateTime& befYmd);

    int GetLastTekiSirial();
    void SelTekiYmFdren(TDBQuery& qry, const QString& teYmfdren);
    void SelTekiYmFdrenRange(TDBQuery& qry, const QString& teYmfdrenS, const QString& teYmfdrenE);
    void SelTekiSjymOnly(TDBQuery& qry, const QString& argSjym);

    void SelSoudanKnoym(TDBQuery& qry, const QString& soKnoym);
    void SelSoudanSjymOnly(TDBQuery& qry, const QString& argSjym);
    // Opens the query itself; true when it holds rows. Empty texts leave a condition out.
    bool SelSyokenSoudanSetKarteSjym(TDBQuery& qry, const QString& skKarute, const QString& skSjyms,
                                     const QString& skSjyme);

    int GetLastRyosyuSirial();
    void SelRyosyuHkymd(TDBQuery& qry, const QDateTime& rsHkymd);
    void SelRyosyuKana(TDBQuery& qry, const QString& rsKana1, const QString& rsKana2);
    void SelRyosyuHkNo(TDBQuery& qry, const QString& rsHakko);
    void SelRyosyu2Hkymd(TDBQuery& qry, const QDateTime& rssHkymd);
    void SelRyosyu2Kana(TDBQuery& qry, const QString& rssKana1, const QString& rssKana2);
    void SelRyosyu2HkNo(TDBQuery& qry, const QString& rssHakko);

    // The largest column code of the kind as three digits; "000" when there is none.
    QString GetLastClmnCode(const QString& argKind);

    // Needs no query from the caller, so it can be asked while a receipt query of the caller is
    // prepared or open. The two variants below add a chart or a reFdren to the key.
    bool isExistsReceExeym(const QString& tableName, const QString& reExeym);
    bool isExistsReceExeymKarute(const QString& tableName, const QString& reExeym,
                                 const QString& reKarute);
    bool isExistsReceExeymFdren(const QString& tableName, const QString& reExeym,
                                const QString& reFdren);
    void SelReceRecNo(TDBQuery& qry, const QString& tableName, int reRecNo);
    void SelReceExeym(TDBQuery& qry, const QString& tableName, const QString& reExeym);
    void SelReceExeymKarute(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                            const QString& reKarute);
    void SelReceExeymFdren(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                           const QString& reFdren);
    void SelReceExeymFdrenRange(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                                const QString& reFdrenS, const QString& reFdrenE);
    // Returns nothing, so the caller does not learn from it whether rows were there;
    // isExistsReceExeym with the same arguments answers that before or after.
    void DelReceExeym(const QString& tableName, const QString& reExeym);
    void SelReceTotal(TDBQuery& qry, const QString& tableName, const QString& reExeym);
    void SelReceExeymSyokan(TDBQuery& qry, const QString& tableName, const QString& reExeym);

    // Unlike the receipt methods, this group takes no table name, so its table is not the caller's
    // choice.
    void SelCyokiExeym(TDBQuery& qry, const QString& ckExeym);
    void SelCyokiExeymKarute(TDBQuery& qry, const QString& ckExeym, const QString& ckKarute);
    void SelCyokiExeymFdren(TDBQuery& qry, const QString& ckExeym, const QString& ckSyoub);
    void SelCyokiExeymKaruteFscd(TDBQuery& qry, const QString& ckExeym, const QString& ckKarute,
                                 const QString& ckFscd);
    void DelCyokiExeym(const QString& ckExeym);

    void SyokanRecePriSjym(TDBQuery& qry, const QString& reSjym);
    void SelFsGeninSyubKarteFscdSyymd(TDBQuery& qry, const QString& gsKarute, const QString& gsFscd,
                                      const QDateTime& gsSyymd);
    void SelMeisaiHSetKarteSjym(TDBQuery& qry, const QString& mhKarute, const QString& mhSjym);
    void SelDenAnpoSetKarteSjym(TDBQuery& qry, const QString& daKarute, const QString& daSjym);
    // TFTDBComJPLUS::SelDenAnpoRJSetBuiKar takes the same four keys for its own detail table; keep
    // the two apart when choosing a call.
    void SelDenAnpoSetBuiKar(TDBQuery& qry, const QString& daKarute, const QString& daSjym,
                             const QString& daFscd, const QDateTime& daSyymd);
    void SelDenAnpoSetSjym(TDBQuery& qry, const QString& daSjym);
};

// Only declared here. It is a plain pointer, so it must have been set before the first call
// through it.
extern TFTDBComJ* FTDBComJ;
