#pragma once

#include "db/DBQuery.h"

#include <QDateTime>
#include <QString>

// The queries that the judo-therapy and acupuncture modules both have, each on the table its
// module names (TUUIN or H_TUUIN, ...). Named after the judo-therapy member.
namespace twins {

void SelMtokeiReceHoken(TDBQuery& qry, const QString& tableName, const QString& reExeym);
void SelJyuInNikkei(TDBQuery& qry, const QString& nikkei, bool currentOnly, const QDateTime& dateS,
                    const QDateTime& dateE);

void SelTuSjym(TDBQuery& qry, const QString& tuuin, const QString& tuKnoym);
void SelTuStartEnd(TDBQuery& qry, const QString& tuuin, const QString& tuKnoyms,
                   const QString& tuKnoyme);
void SelTuSjymOnly(TDBQuery& qry, const QString& tuuin, const QString& sjym, bool isZeroNot);
void SelTuSjymOnlyRange(TDBQuery& qry, const QString& tuuin, const QString& sjymS,
                        const QString& sjymE, bool isZeroNot);
// Per chart its last month with treatment days; with inRange, among the months sjymS to sjymE.
void SelTuLast(TDBQuery& qry, const QString& tuuin, bool inRange, const QString& sjymS,
               const QString& sjymE);
void SelTuLastKarte(TDBQuery& qry, const QString& tuuin, const QString& tuKarte);
void SelTuLastKarteSjym(TDBQuery& qry, const QString& tuuin, const QString& tuKarte,
                        const QString& tuSjym);
void SelTuRangeExistsNiFromTo(TDBQuery& qry, const QString& tuuin, const QString& nikkei,
                              const QDateTime& dateS, const QDateTime& dateE);

// Injuries overlapping a period, of one chart or (empty karte) of all. Only judo-therapy
// injuries have the sort key.
void SelSyoubyouPeriod(TDBQuery& qry, const QString& syoubyou, bool judo, const QString& karte,
                       const QDate& startD, const QDate& endD);
void SelSyoubyouSirial(TDBQuery& qry, const QString& syoubyou, int sySirial);

void SelNiSjymStartEnd(TDBQuery& qry, const QString& nikkei, const QString& niKarute,
                       const QDate& niYmds, const QDate& niYmde);
void SelNiRangeSjymDayStartEnd(TDBQuery& qry, const QString& nikkei, const QDate& niYmds,
                               const QDate& niYmde);
void SelNiJyuRangeSjymDay(TDBQuery& qry, const QString& nikkei, const QDateTime& niYmd);
void SelNiListKarute(TDBQuery& qry, const QString& nikkei, const QDateTime& symds,
                     const QDateTime& symde);
void SelNiListYmd(TDBQuery& qry, const QString& nikkei, const QDateTime& symds,
                  const QDateTime& symde);

void SelTekiYmFdren(TDBQuery& qry, const QString& tekiyo, const QString& teYmfdren);
void SelTekiYmFdrenRange(TDBQuery& qry, const QString& tekiyo, const QString& teYmfdrenS,
                         const QString& teYmfdrenE);
void SelTekiSjymOnly(TDBQuery& qry, const QString& tekiyo, const QString& argSjym);

bool isExistsReceExeymFdren(TDBQuery& own, const QString& tableName, const QString& reExeym,
                            const QString& reFdren);
void SelReceRecNo(TDBQuery& qry, const QString& tableName, int reRecNo);
void SelReceExeym(TDBQuery& qry, const QString& tableName, const QString& reExeym);
void SelReceExeymKarute(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                        const QString& reKarute);
void SelReceExeymFdren(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                       const QString& reFdren);
void DelReceExeym(TDBQuery& own, const QString& tableName, const QString& reExeym);
// Judo-therapy totals also leave out the rows whose RE_KYOSEI is "9".
void SelReceTotal(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                  bool withoutKyosei);

} // namespace twins
