/*
 * Declares the reads, look-ups and deletes on the acupuncture tables, reached through the global
 * FTDBComH. A Sel method prepares the query the caller passes in and returns nothing, so the
 * caller supplies that query and reads the rows from it afterwards. Methods that return a value,
 * and the deletes, use the member ComHQry instead. Charts and months are passed as text and days
 * as QDateTime.
 */
#pragma once

#include "db/DBQuery.h"

#include <QDateTime>
#include <QString>

// Acupuncture visits, injuries, daily records, remarks, receipts and the acupuncture-only tables.
// Conventions as in TFTDBComJ; look-ups and writers use ComHQry.
class TFTDBComH {
public:
    // Create this object after FTDBConnect: the connection address is read only here, so a
    // connection object made later is not picked up.
    TFTDBComH();

    // Shared by all look-ups and deletes of this class, so its contents last only until the next
    // one. If it is passed as qry to SelHOryou and GetLastHOryouSirial is then called, the receipt
    // statement is gone before its rows are read.
    TDBQuery ComHQry; // on FMainCon

    // ---- Twins of the judo-therapy members, on the "H_" tables ----
    void SelMtokeiReceHoken(TDBQuery& qry, const QString& tableName, const QString& reExeym);
    // Lists the insurers whose code occurs in H_SYOKANHOKENSYA.
    void SelHokenSyokan(TDBQuery& qry);
    void SelJyuNewInHNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE);
    void SelJyuRireInHNikkei(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE);
    // Current insurance rows of charts visited in the months sjymS to sjymE, both included;
    // isZeroNot ignores visits marked with NO_TREATMENT_DAYS.
    void SelJyuNewInTuuinRange(TDBQuery& qry, const QString& sjymS, const QString& sjymE,
                               bool isZeroNot);
    // Takes its charts from the visit-treatment table, not from H_TUUIN, and returns older
    // insurance rows as well as current ones.
    void SelJyuRireInHVisit(TDBQuery& qry, const QString& sjymS, const QString& sjymE);

    int GetLastHTuSirial();
    void SelHTuSjym(TDBQuery& qry, const QString& tuKnoym);
    void SelHTuStartEnd(TDBQuery& qry, const QString& tuKnoyms, const QString& tuKnoyme);
    void SelHTuSjymOnly(TDBQuery& qry, const QString& sjym, bool isZeroNot);
    void SelHTuSjymOnlyRange(TDBQuery& qry, const QString& sjymS, const QString& sjymE,
                             bool isZeroNot);
    void SelHTuLastRange(TDBQuery& qry, const QString& sjymS, const QString& sjymE);
    void SelHTuLastKarte(TDBQuery& qry, const QString& tuKarte);
    void SelHTuLastKarteSjym(TDBQuery& qry, const QString& tuKarte, const QString& tuSjym);
    void SelHTuRangeExistsHNiFromTo(TDBQuery& qry, const QDateTime& dateS, const QDateTime& dateE);
    // Matches on either of the two dates TU_DOIYMD and TU_DOIYMD2, with both end days included.
    void SelHTuDoiymdRange(TDBQuery& qry, const QDateTime& startD, const QDateTime& endD);
    // The result can hold visits from before sjymS: the range picks the charts, then their dated
    // visits up to sjymE are returned.
    void SelHTuRangeDoiChk(TDBQuery& qry, const QString& sjymS, const QString& sjymE);

    int GetLastHSyoubyouSirial();
    void SelHSyoubyouSirial(TDBQuery& qry, int sySirial);
    void SelHSyoubyouStartEnd(TDBQuery& qry, const QDateTime& startD, const QDateTime& endD);
    void SelHSyoubyouKarteSjym(TDBQuery& qry, const QString& karte, const QString& sjym);
    void SelHSyoubyouKarteStartEnd(TDBQuery& qry, const QString& karte, const QDateTime& startD,
                                   const QDateTime& endD);
    // Injuries that began before startD and had not ended before it. One that ends on startD
    // itself is still included.
    void SelHSyoubyouRangeHinkai(TDBQuery& qry, const QDateTime& startD);
    void SelHSyoubyouKarActSyymd(TDBQuery& qry, const QString& sKarute, const QDateTime& dActsyymd);

    int GetLastHNiSirial();
    void SelHNiSjymStartEnd(TDBQuery& qry, const QString& niKarute, const QDateTime& niYmds,
                            const QDateTime& niYmde);
    // Month form of SelHNiSjymStartEnd for a single chart; the dates are worked out from sjym.
    void SelHNiSjymMonth(TDBQuery& qry, const QString& niKarte, const QString& sjym);
    void SelHNiRangeSjymDayStartEnd(TDBQuery& qry, const QDateTime& niYmds,
                                    const QDateTime& niYmde);
    void SelHNiRangeSjymMonth(TDBQuery& qry, const QString& sjym);
    void SelHNiJyuRangeSjymDay(TDBQuery& qry, const QDateTime& niYmd);
    void SelHNiListKarute(TDBQuery& qry, const QDateTime& symds, const QDateTime& symde);
    void SelHNiListYmd(TDBQuery& qry, const QDateTime& symds, const QDateTime& symde);

    void SelHFusyoYMKey(TDBQuery& qry, const QString& fymKarute, int fymSirial);
    // Returned without a fixed order, unlike SelHFusyoYMKey.
    void SelHFusyoYMKarYMD(TDBQuery& qry, const QString& fymKarute, const QDateTime& fymSyymd);
    int GetLastHOryouSirial();
    void SelHOryou(TDBQuery& qry, const QString& orKnoym);

    int GetLastHTekiSirial();
    void SelHTekiYmFdren(TDBQuery& qry, const QString& teYmfdren);
    void SelHTekiYmFdrenRange(TDBQuery& qry, const QString& teYmfdrenS, const QString& teYmfdrenE);
    void SelHTekiSjymOnly(TDBQuery& qry, const QString& argSjym);

    void SelHRyosyuHkymd(TDBQuery& qry, const QDateTime& hrHkymd);
    // Finds receipts whose joined kana name begins with hrKana, sorted by that name.
    void SelHRyosyuKana(TDBQuery& qry, const QString& hrKana);
    void SelHRyosyuSirial(TDBQuery& qry, int hrSirial);

    bool isExistsHReceExeymFdren(const QString& tableName, const QString& reExeym,
                                 const QString& reFdren);
    void SelHReceRecNo(TDBQuery& qry, const QString& tableName, int reRecNo);
    void SelHReceExeym(TDBQuery& qry, const QString& tableName, const QString& reExeym);
    void SelHReceExeymKarute(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                             const QString& reKarute);
    void SelHReceExeymFdren(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                            const QString& reFdren);
    // Deletes from the table the caller names, and needs no query argument because no rows come
    // back.
    void DelHReceExeym(const QString& tableName, const QString& reExeym);
    void SelHReceTotal(TDBQuery& qry, const QString& tableName, const QString& reExeym);

    // ---- Acupuncture only ----
    int GetLastKeizokuRiyuMstSirial();
    void SelKeizokuRiyuSjym(TDBQuery& qry, const QString& kzSjym);
    // Both numbers are included in the range, and the month must match exactly.
    void SelKeizokuRiyuSjymFdrenRange(TDBQuery& qry, const QString& kzSjym,
                                      const QString& startFdren, const QString& endFdren);
    void SelSejyutuHokokuKaruteCalym(TDBQuery& qry, const QString& shKarute,
                                     const QString& shCalym);
    void SelSejyutuHokokuKaruteCalymRange(TDBQuery& qry, const QString& shKarute,
                                          const QString& calymStart, const QString& calymEnd);
    // An empty sh_secflg looks for rows without one (NULL).
    void SelSejyutuHokokuKaruteCalymSecflg(TDBQuery& qry, const QString& shKarute,
                                           const QString& shCalym, const QString& shSecflg);
    void SelSejyutuHokokuKaruteCalDay(TDBQuery& qry, const QString& shKarute,
                                      const QDateTime& shCalday);
    // Selects by the report's day, so the range may cross month ends; rows come in day order.
    void SelSejyutuHokokuKaruteCalDayRange(TDBQuery& qry, const QString& shKarute,
                                           const QDateTime& calDayStart,
                                           const QDateTime& calDayEnd);
    // All charts for one month, sorted by chart number; use SelSejyutuHokokuKaruteCalym for a
    // single chart.
    void SelSejyutuHokokuSanteiYm(TDBQuery& qry, const QString& santeiYm);

    void SelHOryoUchiSjym(TDBQuery& qry, const QString& ouSjym);
    void SelHOryoUchiSjymKarute(TDBQuery& qry, const QString& ouSjym, const QString& ouKarute);
    void SelHOryoUchiDetailSjym(TDBQuery& qry, const QString& odSjym);
    void SelHOryoUchiDetailSjymKaruteDate(TDBQuery& qry, const QString& odSjym,
                                          const QString& odKarute, const QDateTime& odDate);
    void SelHOryoUchiDetailSjymKaruteDateRange(TDBQuery& qry, const QString& odSjym,
                                               const QString& odKarute, const QDateTime& dateStart,
                                               const QDateTime& dateEnd);
    // Leaves out rows of the month that have no date or a date outside it. SelHOryoUchiDetailSjym
    // applies no such date limit.
    void SelHOryoUchiDetailSjymKarute(TDBQuery& qry, const QString& odSjym,
                                      const QString& odKarute);
    // Clears the detail table only, so SelHOryoUchiSjymKarute can still find its row for the same
    // month and chart afterwards.
    void DelHOryoUchiSjymKarute(const QString& odSjym, const QString& odKarute);
    void SelHOryoUchiDefKaruteNo(TDBQuery& qry, const QString& ofKarute, int ofNo);
    int GetLastHOryoUchiAddrSirial();
    // Compares the full address text; a part of an address is not enough to count as existing.
    bool IsExistsHOryoUchiAddr(const QString& oaAddr);
    void SelHOryoUchiReceSjym(TDBQuery& qry, const QString& urSjym);

    void SelFukusuSejyutuSetSjym(TDBQuery& qry, const QString& fssSjym);
    void SelFukusuSejyutuSetSjymKarute(TDBQuery& qry, const QString& fssSjym,
                                       const QString& fssKarute);
    void SelH_FsgenkeikalistSJKAR(TDBQuery& qry, const QString& sKl_sjym,
                                  const QString& sKl_karute);
    // Highest month first, the reverse of the ascending order used by the other range selects on
    // months.
    void SelH_FsgenkeikalistSJRangeKAR(TDBQuery& qry, const QString& sKl_sjym_S,
                                       const QString& sKl_sjym_E, const QString& sKl_karute);

    void SelHVisitTreatmentSjym(TDBQuery& qry, const QString& sVt_sjym);
    void SelHVisitTreatmentSjymKarute(TDBQuery& qry, const QString& sVt_sjym,
                                      const QString& sVt_karute);
    // Takes the month bounds before the chart number, so three text arguments of the same type
    // must be kept in order; the compiler cannot catch a swap.
    void SelHVisitTreatRangeYmKarDesc(TDBQuery& qry, const QString& sVt_sjym_S,
                                      const QString& sVt_sjym_E, const QString& sVt_karute);
    void SelHVTDefault(TDBQuery& qry, const QString& sVd_karute);
    void SelHVTFacility(TDBQuery& qry, const QString& sVf_Code);
    // The largest facility code as text; "0" for an empty table.
    QString GetHVTFacilityMaxCode();
    // The visit type of the facility's first row; "0" when there is none.
    QString GetVttypeHVTFacility(const QString& sVfCode);
    // Facility columns can be NULL in the result, so readers must expect visits without a known
    // facility.
    void SelHVT_HVFLeftJoinSjym(TDBQuery& qry, const QString& sVt_sjym);
    // Gives just the columns VT_STR1 and FAC_COUNT, in no fixed order. A facility without visits
    // in the month has no row, rather than a row with 0.
    void SelHVT_FacilityCountSjym(TDBQuery& qry, const QString& sVt_sjym);
};

// Declared here and defined elsewhere; it is a plain pointer, so the object must have been created
// before a method is called through it.
extern TFTDBComH* FTDBComH;
