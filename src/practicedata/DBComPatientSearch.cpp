// The patient search and the extractions of patients.
#include "dates/ComDateUtil.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;

void TFTDBCom::SearchJyu(TDBQuery& qry, TJyuSearchMode mode, const QString& keyword1,
                         const QString& keyword2) {
    QString sql = QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
                  QStringLiteral("  LEFT JOIN JYUSIN2 AS J2 ") + QStringLiteral("    ON  ") +
                  CreateJoinJyu2(QStringLiteral("JU.JU_KARUTE"), QStringLiteral("J2")) +
                  QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") + QStringLiteral("    ON  ") +
                  CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI")) +
                  QStringLiteral("WHERE (JU.JU_IDOYMD IS NULL) ");
    Params params;
    switch (mode) {
    case jsAll:
        break;
    case jsKana:
        sql += QStringLiteral("AND (CONCAT(JU.JU_KANA1,JU.JU_KANA2) LIKE :JU_KANA) ");
        params = {{QStringLiteral("JU_KANA"), keyword1 + u'%'}};
        break;
    case jsTel:
        sql += QStringLiteral("AND ( (JU.JU_MEMO LIKE :JU_TEL) OR (HI.HI_TEL LIKE :HI_TEL) OR "
                              "(J2.J2_TELNO LIKE :J2_TEL) ) ");
        params = {{QStringLiteral("JU_TEL"), u'%' + keyword1 + u'%'},
                  {QStringLiteral("HI_TEL"), keyword1 + u'%'},
                  {QStringLiteral("J2_TEL"), keyword1 + u'%'}};
        break;
    case jsKigoBango:
        sql += QStringLiteral("AND ( (ifnull(HI.HI_KIGOU,'') LIKE :HI_KIGOU) AND "
                              "(ifnull(HI.HI_BANGOU,'') LIKE :HI_BANGOU) ) ");
        params = {{QStringLiteral("HI_KIGOU"), keyword1 + u'%'},
                  {QStringLiteral("HI_BANGOU"), keyword2 + u'%'}};
        break;
    case jsMemo:
        sql += QStringLiteral("AND (JU.JU_MEMO LIKE :JU_MEMO) ");
        params = {{QStringLiteral("JU_MEMO"), u'%' + keyword1 + u'%'}};
        break;
    }
    sql += QStringLiteral("  ORDER BY CONCAT(JU.JU_KANA1,JU.JU_KANA2),JU_REC_NO ");
    PrepareQuery(qry, sql, params);
}

void TFTDBCom::SearchJyuHokensya(TDBQuery& qry, const TJyuHokenParam& param) {
    QString codeOf, syub, hocd, hkcd;
    if (param.PAR_SYUB <= u"50") {
        codeOf = QStringLiteral("HI.HI_HO_CODE");
        syub = QStringLiteral("HI.HI_SYUB");
        hocd = QStringLiteral("HI.HI_HOCD");
        hkcd = QStringLiteral("HI.HI_HKCD");
    } else {
        const QChar n = param.PAR_SYUB == u"51" ? u'2' : u'1';
        codeOf = QStringLiteral("CONCAT(JU.JU_SYUB%1, JU.JU_HOCD%1, JU.JU_HKCD%1)").arg(n);
        syub = QStringLiteral("JU.JU_SYUB%1").arg(n);
        hocd = QStringLiteral("JU.JU_HOCD%1").arg(n);
        hkcd = QStringLiteral("JU.JU_HKCD%1").arg(n);
    }
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
                     QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") + QStringLiteral("    ON  ") +
                     CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI")) +
                     QStringLiteral("  LEFT JOIN HOKENSYA AS HO ") + QStringLiteral("    ON  ") +
                     CreateJoinHoken(codeOf, QStringLiteral("HO")) +
                     where({CURRENT_JU, QStringLiteral("(%1 = :PAR_SYUB)").arg(syub),
                            QStringLiteral("(%1 BETWEEN ifnull(:HOCD_START,'') AND "
                                           "ifnull(:HOCD_END,''))")
                                .arg(hocd),
                            QStringLiteral("(%1 BETWEEN ifnull(:HKCD_START,'') AND "
                                           "ifnull(:HKCD_END,''))")
                                .arg(hkcd)}) +
                     orderBy(QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO")),
                 {{QStringLiteral("PAR_SYUB"), param.PAR_SYUB},
                  {QStringLiteral("HOCD_START"), param.HOCD_START},
                  {QStringLiteral("HOCD_END"), param.HOCD_END},
                  {QStringLiteral("HKCD_START"), param.HKCD_START},
                  {QStringLiteral("HKCD_END"), param.HKCD_END}});
}

void TFTDBCom::SearchJyuJuset(TDBQuery& qry, const TJyuJusetParam& param,
                              const TExtractIdx& idxDef) {
    const QPair<int, const char*> flags[] = {{idxDef.iDm_sofu, "J2_DM_SOFU"},
                                             {idxDef.iRe_seku, "J2_RE_SEKU"},
                                             {idxDef.iMon_ryo, "J2_MON_RYO"},
                                             {idxDef.iZen_denan, "J2_FSTR2"},
                                             {idxDef.iRe_Shinsei, "J2_FSTR3"},
                                             {idxDef.iHokenUse, "J2_FSTR4"},
                                             {idxDef.iJSyokanTyui, "J2_FSET6"},
                                             {idxDef.iJSyokanBarai, "J2_FSET7"},
                                             {idxDef.iJMeisaiKasanNone, "J2_MEINONE"},
                                             {idxDef.iCyoHinKeikoku, "J2_FSTR5"},
                                             {idxDef.iSyokanBarai, "J2_SYOKAN"},
                                             {idxDef.iFset1, "J2_FSET1"},
                                             {idxDef.iFset2, "J2_FSET2"},
                                             {idxDef.iFset3, "J2_FSET3"},
                                             {idxDef.iFset4, "J2_FSET4"},
                                             {idxDef.iFset5, "J2_FSET5"},
                                             {idxDef.iMemo, nullptr}};
    QStringList conditions{CURRENT_JU};
    Params params;
    for (const auto& [idx, column] : flags) {
        if (idx != param.searchIdx)
            continue;
        if (column) {
            conditions << QStringLiteral("(J2.%1 = '1')").arg(QString::fromLatin1(column));
        } else {
            conditions << QStringLiteral("(JU.JU_MEMO LIKE :JU_MEMO)");
            params = {{QStringLiteral("JU_MEMO"), u'%' + param.memoStr + u'%'}};
        }
        break;
    }
    PrepareQuery(qry,
                 QStringLiteral("SELECT * FROM JYUSIN AS JU ") +
                     QStringLiteral("  LEFT JOIN JYUSIN2 AS J2 ") + QStringLiteral("    ON  ") +
                     CreateJoinJyu2(QStringLiteral("JU.JU_KARUTE"), QStringLiteral("J2")) +
                     QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") + QStringLiteral("    ON  ") +
                     CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI")) +
                     where(conditions) + orderBy(QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO")),
                 params);
}

void TFTDBCom::SearchJyuHagaki(TDBQuery& qry, const TJyuJHagakiParam& param, int iSort) {
    const bool ofHiho = param.iJyuHiho == 1;
    const QString person = ofHiho ? QStringLiteral("HI.HI_") : QStringLiteral("JU.JU_");
    QString sql = QStringLiteral("SELECT * FROM JYUSIN AS JU ");
    if (ofHiho)
        sql += QStringLiteral("  LEFT JOIN HIHOKEN AS HI ") + QStringLiteral("    ON  ") +
               CreateJoinHiNew(QStringLiteral("JU.JU_HIHOKEN"), QStringLiteral("HI"));
    QStringList conditions{CURRENT_JU};
    Params params;
    if (param.isBirthMonth) {
        conditions << QStringLiteral("(MONTH(%1BIRTH) BETWEEN :BIRTH_M_START AND :BIRTH_M_END)")
                          .arg(person);
        params << qMakePair(QStringLiteral("BIRTH_M_START"), QVariant(param.birthMStart))
               << qMakePair(QStringLiteral("BIRTH_M_END"), QVariant(param.birthMEnd));
    }
    if (param.isAge) {
        conditions << QStringLiteral("(TIMESTAMPDIFF(YEAR, %1BIRTH, CURDATE()) BETWEEN :AGE_START "
                                     "AND :AGE_END)")
                          .arg(person);
        params << qMakePair(QStringLiteral("AGE_START"), QVariant(param.ageStart))
               << qMakePair(QStringLiteral("AGE_END"), QVariant(param.ageEnd));
    }
    if (param.isSex) {
        conditions << QStringLiteral("(%1SEX = :SEX)").arg(person);
        params << qMakePair(QStringLiteral("SEX"), QVariant(param.sexType));
    }
    if (param.isKarute) {
        conditions << QStringLiteral("(JU.JU_KARUTE BETWEEN :KARTE_START AND :KARTE_END)");
        params << qMakePair(QStringLiteral("KARTE_START"), QVariant(param.karuteStart))
               << qMakePair(QStringLiteral("KARTE_END"), QVariant(param.karuteEnd));
    }
    const QString kanaStart = param.isKana ? param.kanaStart.trimmed() : QString();
    const QString kanaEnd = param.isKana ? param.kanaEnd.trimmed() : QString();
    const QString range = kanaRange(QStringLiteral("TRIM(JU.JU_KANA1)"), kanaStart, kanaEnd);
    if (!range.isEmpty())
        conditions << range;
    sql += where(conditions) +
           orderBy(iSort == 1 ? QStringLiteral("CONCAT(JU.JU_KANA1,JU.JU_KANA2),JU.JU_REC_NO")
                              : QStringLiteral("JU.JU_KARUTE,JU.JU_REC_NO"));
    PrepareQuery(qry, sql, params);
    bindKanaRange(qry, kanaStart, kanaEnd);
}
