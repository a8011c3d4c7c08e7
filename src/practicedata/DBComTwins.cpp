#include "practicedata/DBComTwins.h"

#include "dates/ComDateUtilSub.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;

namespace {

const QString TU_MONTH = QStringLiteral("SUBSTRING(TU_KNOYM,6,4)");
const QString TU_CHART = QStringLiteral("SUBSTRING(TU_KNOYM,1,5)");
const QString WITH_DAYS = QStringLiteral("(TU_TDT <> :TU_TDT)");
const QString TU_ORDER = QStringLiteral("TU_KNOYM,TU_REC_NO");

QString niSums() {
    return QStringLiteral("SUM(NI.NI_GAKU1) AS SUM_NI_GAKU1, SUM(NI.NI_GAKU2) AS SUM_NI_GAKU2, "
                          "SUM(NI.NI_JIPPI) AS SUM_NI_JIPPI, SUM(NI.NI_GAKU3) AS SUM_NI_GAKU3, "
                          "SUM(NI.NI_CALESS) AS SUM_NI_CALESS ");
}

} // namespace

namespace twins {

void SelMtokeiReceHoken(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM HOKENSYA AS HO ") +
                     QStringLiteral("  WHERE HO.HO_CODE IN ( ") +
                     QStringLiteral("    SELECT DISTINCT CASE WHEN RE.RE_SYUB = '51' THEN "
                                    "CONCAT(RE.RE_SYUB, RE.RE_JITI) ELSE RE.RE_HO_CODE END ") +
                     QStringLiteral("      FROM %1 AS RE ").arg(ReceTableName(tableName)) +
                     QStringLiteral("      WHERE (RE.RE_EXEYM = :RE_EXEYM) AND (RE.RE_SYUB <= "
                                    "'51') ) ") +
                     orderBy(QStringLiteral("HO.HO_CODE,HO.HO_REC_NO")),
                 {{QStringLiteral("RE_EXEYM"), reExeym}});
}

void SelJyuInNikkei(TDBQuery& qry, const QString& nikkei, bool currentOnly, const QDateTime& dateS,
                    const QDateTime& dateE) {
    QStringList conditions{
        QStringLiteral("(JU.JU_KARUTE IN (SELECT NI_KARUTE FROM %1 WHERE NI_YMD BETWEEN "
                       ":DATE_S AND :DATE_E))")
            .arg(nikkei)};
    if (currentOnly)
        conditions.prepend(QStringLiteral("(JU.JU_IDOYMD IS NULL)"));
    SelectFrom(qry, QStringLiteral("JYUSIN AS JU"), conditions,
               currentOnly ? QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO")
                           : QStringLiteral("JU.JU_KARUTE,JU.JU_KARRIRE,JU.JU_REC_NO"),
               {{QStringLiteral("DATE_S"), dateParam(dateS)},
                {QStringLiteral("DATE_E"), dateParam(dateE)}});
}

// ---- Visits ----

void SelTuSjym(TDBQuery& qry, const QString& tuuin, const QString& tuKnoym) {
    SelectFrom(qry, tuuin, {QStringLiteral("(TU_KNOYM = :TU_KNOYM)")}, QStringLiteral("TU_REC_NO"),
               {{QStringLiteral("TU_KNOYM"), tuKnoym}});
}

void SelTuStartEnd(TDBQuery& qry, const QString& tuuin, const QString& tuKnoyms,
                   const QString& tuKnoyme) {
    SelectFrom(qry, tuuin, {QStringLiteral("(TU_KNOYM BETWEEN :TU_KNOYMS AND :TU_KNOYME)")},
               TU_ORDER,
               {{QStringLiteral("TU_KNOYMS"), tuKnoyms}, {QStringLiteral("TU_KNOYME"), tuKnoyme}});
}

void SelTuSjymOnly(TDBQuery& qry, const QString& tuuin, const QString& sjym, bool isZeroNot) {
    QStringList conditions{QStringLiteral("(%1 = :SJYM)").arg(TU_MONTH)};
    if (isZeroNot)
        conditions << WITH_DAYS;
    SelectFrom(qry, tuuin, conditions, TU_ORDER, {{QStringLiteral("SJYM"), sjym}});
    if (isZeroNot)
        qry.paramByName(QStringLiteral("TU_TDT")).setValue(NO_TREATMENT_DAYS);
}

void SelTuSjymOnlyRange(TDBQuery& qry, const QString& tuuin, const QString& sjymS,
                        const QString& sjymE, bool isZeroNot) {
    QStringList conditions{QStringLiteral("(%1 BETWEEN :SJYM_S AND :SJYM_E)").arg(TU_MONTH)};
    if (isZeroNot)
        conditions << WITH_DAYS;
    SelectFrom(qry, tuuin, conditions, TU_ORDER,
               {{QStringLiteral("SJYM_S"), sjymS}, {QStringLiteral("SJYM_E"), sjymE}});
    if (isZeroNot)
        qry.paramByName(QStringLiteral("TU_TDT")).setValue(NO_TREATMENT_DAYS);
}

void SelTuLast(TDBQuery& qry, const QString& tuuin, bool inRange, const QString& sjymS,
               const QString& sjymE) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM %1 AS TU ").arg(tuuin) +
                     QStringLiteral("INNER JOIN ( SELECT MAX(TU_KNOYM) AS MAX_TU_KNOYM FROM %1 ")
                         .arg(tuuin) +
                     QStringLiteral("             WHERE  (TU_TDT <> :TU_TDT) ") +
                     (inRange
                          ? QStringLiteral("               AND (%1 BETWEEN :SJYM_S AND :SJYM_E) ")
                                .arg(TU_MONTH)
                          : QString()) +
                     QStringLiteral("             GROUP BY SUBSTRING(TU_KNOYM,1,5) ") +
                     QStringLiteral("           ) AS TU2 ") +
                     QStringLiteral("ON TU.TU_KNOYM = TU2.MAX_TU_KNOYM ") +
                     QStringLiteral("ORDER BY TU.TU_KNOYM, TU.TU_REC_NO "),
                 {{QStringLiteral("TU_TDT"), NO_TREATMENT_DAYS}});
    if (inRange) {
        qry.paramByName(QStringLiteral("SJYM_S")).setValue(sjymS);
        qry.paramByName(QStringLiteral("SJYM_E")).setValue(sjymE);
    }
}

void SelTuLastKarte(TDBQuery& qry, const QString& tuuin, const QString& tuKarte) {
    PrepareQuery(
        qry,
        QStringLiteral("SELECT * FROM %1 ").arg(tuuin) +
            where({QStringLiteral("(%1 = :TU_KARTE)").arg(TU_CHART), WITH_DAYS}) +
            QStringLiteral("ORDER BY TU_KNOYM DESC, TU_REC_NO LIMIT 1"),
        {{QStringLiteral("TU_KARTE"), tuKarte}, {QStringLiteral("TU_TDT"), NO_TREATMENT_DAYS}});
}

void SelTuLastKarteSjym(TDBQuery& qry, const QString& tuuin, const QString& tuKarte,
                        const QString& tuSjym) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM %1 ").arg(tuuin) +
                     where({QStringLiteral("(%1 = :TU_KARTE)").arg(TU_CHART),
                            QStringLiteral("(%1 <= :TU_SJYM)").arg(TU_MONTH), WITH_DAYS}) +
                     QStringLiteral("ORDER BY TU_KNOYM DESC, TU_REC_NO LIMIT 1"),
                 {{QStringLiteral("TU_KARTE"), tuKarte},
                  {QStringLiteral("TU_SJYM"), tuSjym},
                  {QStringLiteral("TU_TDT"), NO_TREATMENT_DAYS}});
}

void SelTuRangeExistsNiFromTo(TDBQuery& qry, const QString& tuuin, const QString& nikkei,
                              const QDateTime& dateS, const QDateTime& dateE) {
    SelectFrom(qry, tuuin + QStringLiteral(" AS TU"),
               {QStringLiteral("(SUBSTRING(TU.TU_KNOYM,1,5) IN (SELECT NI_KARUTE FROM %1 WHERE "
                               "NI_YMD BETWEEN :DATE_S AND :DATE_E))")
                    .arg(nikkei),
                QStringLiteral("(SUBSTRING(TU.TU_KNOYM,6,4) <= :SJYM_E)"),
                QStringLiteral("(TU.TU_TDT <> :TU_TDT)")},
               QStringLiteral("TU.TU_KNOYM,TU.TU_REC_NO"),
               {{QStringLiteral("DATE_S"), dateParam(dateS)},
                {QStringLiteral("DATE_E"), dateParam(dateE)},
                {QStringLiteral("SJYM_E"), DateToWarekiYM(dateE.date())},
                {QStringLiteral("TU_TDT"), NO_TREATMENT_DAYS}});
}

// ---- Injuries ----

void SelSyoubyouPeriod(TDBQuery& qry, const QString& syoubyou, bool judo, const QString& karte,
                       const QDate& startD, const QDate& endD) {
    QString sql = QStringLiteral("SELECT * FROM %1 ").arg(syoubyou) + QStringLiteral("  WHERE ");
    if (!karte.isEmpty())
        sql += QStringLiteral("(SY_KARUTE = :SY_KARUTE) AND ");
    if (judo)
        sql += QStringLiteral("        (SY_SORT BETWEEN '0' AND '9') AND ");
    sql += QStringLiteral("        (SY_SYYMD <= :END_D) AND ") + QStringLiteral("        (  ") +
           QStringLiteral("          ((SY_SYYMD >= :START_D) AND (SY_SYYMD <= :END_D )) OR ") +
           QStringLiteral("          ((SY_SEYMD >= :START_D) AND (SY_SEYMD <= :END_D )) OR ") +
           QStringLiteral("          ((SY_SYYMD < :START_D)  AND (SY_SEYMD IS NULL   )) OR ") +
           QStringLiteral("          ((SY_SYYMD < :START_D)  AND (SY_SEYMD > :END_D )) ") +
           QStringLiteral("        ) ");
    if (judo)
        sql += orderBy(karte.isEmpty() ? QStringLiteral("SY_KARUTE,SY_SORT,SY_SYYMD,SY_REC_NO")
                                       : QStringLiteral("SY_SORT,SY_SYYMD,SY_REC_NO"));
    else
        sql += orderBy(karte.isEmpty() ? QStringLiteral("SY_KARUTE, SY_REC_NO")
                                       : QStringLiteral("SY_REC_NO"));
    PrepareQuery(qry, sql, {{QStringLiteral("START_D"), startD}, {QStringLiteral("END_D"), endD}});
    if (!karte.isEmpty())
        qry.paramByName(QStringLiteral("SY_KARUTE")).setValue(karte);
}

void SelSyoubyouSirial(TDBQuery& qry, const QString& syoubyou, int sySirial) {
    SelectFrom(qry, syoubyou, {QStringLiteral("(SY_SIRIAL = :SY_SIRIAL)")},
               QStringLiteral("SY_REC_NO"), {{QStringLiteral("SY_SIRIAL"), sySirial}});
}

// ---- Daily records ----

void SelNiSjymStartEnd(TDBQuery& qry, const QString& nikkei, const QString& niKarute,
                       const QDate& niYmds, const QDate& niYmde) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM %1 ").arg(nikkei) +
                     QStringLiteral("  WHERE (NI_KARUTE = :NI_KARUTE) AND (NI_YMD BETWEEN "
                                    ":NI_YMDS AND :NI_YMDE) ") +
                     QStringLiteral("  ORDER BY NI_YMD, NI_REC_NO "),
                 {{QStringLiteral("NI_KARUTE"), niKarute},
                  {QStringLiteral("NI_YMDS"), niYmds},
                  {QStringLiteral("NI_YMDE"), niYmde}});
}

void SelNiRangeSjymDayStartEnd(TDBQuery& qry, const QString& nikkei, const QDate& niYmds,
                               const QDate& niYmde) {
    SelectFrom(qry, nikkei, {QStringLiteral("(NI_YMD BETWEEN :NI_YMDS AND :NI_YMDE)")},
               QStringLiteral("NI_REC_NO"),
               {{QStringLiteral("NI_YMDS"), niYmds}, {QStringLiteral("NI_YMDE"), niYmde}});
}

void SelNiJyuRangeSjymDay(TDBQuery& qry, const QString& nikkei, const QDateTime& niYmd) {
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM %1 AS NI ").arg(nikkei) +
                     leftJoinCurrentJyu(QStringLiteral("NI.NI_KARUTE")) +
                     where({QStringLiteral("(NI.NI_YMD = :NI_YMD)")}) +
                     orderBy(QStringLiteral("NI.NI_REC_NO")),
                 {{QStringLiteral("NI_YMD"), dateParam(niYmd)}});
}

void SelNiListKarute(TDBQuery& qry, const QString& nikkei, const QDateTime& symds,
                     const QDateTime& symde) {
    PrepareQuery(
        qry,
        QStringLiteral("SELECT NI.NI_KARUTE, COUNT(NI.NI_YMD) AS CNT_NI_YMD, ") + niSums() +
            QStringLiteral(", JU.* FROM %1 AS NI ").arg(nikkei) +
            leftJoinCurrentJyu(QStringLiteral("NI.NI_KARUTE")) +
            where({QStringLiteral("(NI.NI_YMD BETWEEN :SYMDS AND :SYMDE)")}) +
            QStringLiteral("  GROUP BY NI.NI_KARUTE ") + orderBy(QStringLiteral("NI.NI_KARUTE")),
        {{QStringLiteral("SYMDS"), dateParam(symds)}, {QStringLiteral("SYMDE"), dateParam(symde)}});
}

void SelNiListYmd(TDBQuery& qry, const QString& nikkei, const QDateTime& symds,
                  const QDateTime& symde) {
    PrepareQuery(
        qry,
        QStringLiteral("SELECT NI.NI_YMD, COUNT(NI.NI_KARUTE) AS CNT_NI_KARUTE, ") + niSums() +
            QStringLiteral("FROM %1 AS NI ").arg(nikkei) +
            where({QStringLiteral("(NI.NI_YMD BETWEEN :SYMDS AND :SYMDE)")}) +
            QStringLiteral("  GROUP BY NI.NI_YMD ") + orderBy(QStringLiteral("NI.NI_YMD")),
        {{QStringLiteral("SYMDS"), dateParam(symds)}, {QStringLiteral("SYMDE"), dateParam(symde)}});
}

// ---- Remarks ----

void SelTekiYmFdren(TDBQuery& qry, const QString& tekiyo, const QString& teYmfdren) {
    SelectFrom(qry, tekiyo, {QStringLiteral("(TE_YMFDREN = :TE_YMFDREN)")},
               QStringLiteral("TE_REC_NO"), {{QStringLiteral("TE_YMFDREN"), teYmfdren}});
}

void SelTekiYmFdrenRange(TDBQuery& qry, const QString& tekiyo, const QString& teYmfdrenS,
                         const QString& teYmfdrenE) {
    SelectFrom(qry, tekiyo,
               {QStringLiteral("(TE_YMFDREN BETWEEN :TE_YMFDREN_S AND :TE_YMFDREN_E)")},
               QStringLiteral("TE_YMFDREN,TE_REC_NO"),
               {{QStringLiteral("TE_YMFDREN_S"), teYmfdrenS},
                {QStringLiteral("TE_YMFDREN_E"), teYmfdrenE}});
}

void SelTekiSjymOnly(TDBQuery& qry, const QString& tekiyo, const QString& argSjym) {
    SelectFrom(qry, tekiyo, {QStringLiteral("SUBSTRING(TE_YMFDREN,1,4) = :SJYM")},
               QStringLiteral("TE_YMFDREN,TE_REC_NO"), {{QStringLiteral("SJYM"), argSjym}});
}

// ---- Receipts ----

bool isExistsReceExeymFdren(TDBQuery& own, const QString& tableName, const QString& reExeym,
                            const QString& reFdren) {
    return lookUpInt(
               own,
               QStringLiteral("SELECT COUNT(RE_FDREN) AS FDRENCNT FROM %1 ")
                       .arg(ReceTableName(tableName)) +
                   where({QStringLiteral("(RE_EXEYM = :RE_EXEYM)"),
                          QStringLiteral("(RE_FDREN = :RE_FDREN)")}),
               {{QStringLiteral("RE_EXEYM"), reExeym}, {QStringLiteral("RE_FDREN"), reFdren}}) > 0;
}

void SelReceRecNo(TDBQuery& qry, const QString& tableName, int reRecNo) {
    SelectFrom(qry, ReceTableName(tableName), {QStringLiteral("(RE_REC_NO = :RE_REC_NO)")}, {},
               {{QStringLiteral("RE_REC_NO"), reRecNo}});
}

void SelReceExeym(TDBQuery& qry, const QString& tableName, const QString& reExeym) {
    SelectFrom(qry, ReceTableName(tableName), {QStringLiteral("(RE_EXEYM = :RE_EXEYM)")},
               QStringLiteral("RE_REC_NO"), {{QStringLiteral("RE_EXEYM"), reExeym}});
}

void SelReceExeymKarute(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                        const QString& reKarute) {
    SelectFrom(
        qry, ReceTableName(tableName),
        {QStringLiteral("(RE_EXEYM = :RE_EXEYM)"), QStringLiteral("(RE_KARUTE = :RE_KARUTE)")},
        QStringLiteral("RE_REC_NO"),
        {{QStringLiteral("RE_EXEYM"), reExeym}, {QStringLiteral("RE_KARUTE"), reKarute}});
}

void SelReceExeymFdren(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                       const QString& reFdren) {
    SelectFrom(qry, ReceTableName(tableName),
               {QStringLiteral("(RE_EXEYM = :RE_EXEYM)"), QStringLiteral("(RE_FDREN = :RE_FDREN)")},
               QStringLiteral("RE_REC_NO"),
               {{QStringLiteral("RE_EXEYM"), reExeym}, {QStringLiteral("RE_FDREN"), reFdren}});
}

void DelReceExeym(TDBQuery& own, const QString& tableName, const QString& reExeym) {
    execStatement(own,
                  QStringLiteral("DELETE FROM %1 ").arg(ReceTableName(tableName)) +
                      where({QStringLiteral("(RE_EXEYM = :RE_EXEYM)")}),
                  {{QStringLiteral("RE_EXEYM"), reExeym}});
}

void SelReceTotal(TDBQuery& qry, const QString& tableName, const QString& reExeym,
                  bool withoutKyosei) {
    QStringList conditions{QStringLiteral("(RE_EXEYM = :RE_EXEYM)"),
                           QStringLiteral("(ifnull(RE_HO_CODE,'') <> '00000001')")};
    if (withoutKyosei)
        conditions << QStringLiteral("(ifnull(RE_KYOSEI,'') <> '9')");
    PrepareQuery(qry,
                 QStringLiteral("SELECT RE_SYUB ,RE_HKSORT ,") +
                     QStringLiteral("COUNT( RE_SYUB) AS CNT_RE_SYUB ,") +
                     QStringLiteral("SUM( RE_PRNSGN) AS SUM_RE_PRNSGN,") +
                     QStringLiteral("SUM( RE_GOKEI ) AS SUM_RE_GOKEI,") +
                     QStringLiteral("SUM( RE_SEIKYU ) AS SUM_RE_SEIKYU,") +
                     QStringLiteral("AVG( RE_GOKEI ) AS AVG_RE_GOKEI ") +
                     QStringLiteral("FROM %1 ").arg(ReceTableName(tableName)) + where(conditions) +
                     QStringLiteral("  GROUP BY RE_SYUB, RE_HKSORT ") +
                     orderBy(QStringLiteral("RE_SYUB, RE_HKSORT")),
                 {{QStringLiteral("RE_EXEYM"), reExeym}});
}

} // namespace twins
