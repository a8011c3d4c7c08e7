// The patient search and the extractions of patients.
#include "dates/ComDateUtil.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;
using namespace Qt::Literals::StringLiterals;

// The mode picks at most one condition on top of the filter for current patients. keyword2 counts
// only for jsKigoBango, and a mode without a case acts like jsAll.
void TFTDBCom::SearchJyu(TDBQuery& qry, TJyuSearchMode mode, const QString& keyword1,
                         const QString& keyword2) {
    // Left joins keep patients who have no JYUSIN2 row or no matching insured person; their joined
    // columns are NULL, which the conditions below have to cope with.
    Sql sql(u"SELECT * FROM JYUSIN AS JU   LEFT JOIN JYUSIN2 AS J2     ON  "_s +
            CreateJoinJyu2(u"JU.JU_KARUTE"_s, u"J2"_s) + u"  LEFT JOIN HIHOKEN AS HI     ON  "_s +
            CreateJoinHiNew(u"JU.JU_HIHOKEN"_s, u"HI"_s));
    sql.raw(CURRENT_JU);
    switch (mode) {
    case jsAll:
        break;
    case jsKana:
        // Matches the start of both kana names run together, so a keyword may reach from the
        // family name into the given name.
        sql.compare(u"CONCAT(JU.JU_KANA1,JU.JU_KANA2)"_s, "LIKE", u"JU_KANA"_s, keyword1 + u'%');
        break;
    case jsTel:
        // The three patterns differ, so each has its own parameter: "090" is sought as "%090%"
        // anywhere in the memo, but as "090%" at the start of the two phone columns. The outer
        // brackets keep the ORs from loosening the filter for current patients.
        sql.raw(u"( (JU.JU_MEMO LIKE :JU_TEL) OR (HI.HI_TEL LIKE :HI_TEL) OR "
                "(J2.J2_TELNO LIKE :J2_TEL) )"_s,
                {{u"JU_TEL"_s, u'%' + keyword1 + u'%'},
                 {u"HI_TEL"_s, keyword1 + u'%'},
                 {u"J2_TEL"_s, keyword1 + u'%'}});
        break;
    case jsKigoBango:
        // An empty keyword becomes "%", which matches an empty text but not NULL. With ifnull,
        // leaving one keyword empty therefore leaves that half open, even for patients without an
        // insured person.
        sql.compare(u"ifnull(HI.HI_KIGOU,'')"_s, "LIKE", u"HI_KIGOU"_s, keyword1 + u'%')
            .compare(u"ifnull(HI.HI_BANGOU,'')"_s, "LIKE", u"HI_BANGOU"_s, keyword2 + u'%');
        break;
    case jsMemo:
        sql.like(u"JU.JU_MEMO"_s, u'%' + keyword1 + u'%');
        break;
    }
    sql.orderBy(u"CONCAT(JU.JU_KANA1,JU.JU_KANA2),JU_REC_NO"_s).prepare(qry);
}

// Finds current patients by insurer. The kind of insurance decides which columns hold the insurer
// code: those of the insured person or those of the patient. The same choice feeds both the join
// to HOKENSYA and the conditions, so the two must stay in step.
void TFTDBCom::SearchJyuHokensya(TDBQuery& qry, const TJyuHokenParam& param) {
    QString codeOf, syub, hocd, hkcd;
    // A comparison of texts, which agrees with number order for two-digit codes; "45" takes this
    // branch, and so does an empty kind.
    if (param.PAR_SYUB <= u"50") {
        codeOf = u"HI.HI_HO_CODE"_s;
        syub = u"HI.HI_SYUB"_s;
        hocd = u"HI.HI_HOCD"_s;
        hkcd = u"HI.HI_HKCD"_s;
    } else {
        const QChar n = param.PAR_SYUB == u"51" ? u'2' : u'1';
        // arg replaces each %1 in the text, so n = 1 gives CONCAT(JU.JU_SYUB1, JU.JU_HOCD1,
        // JU.JU_HKCD1).
        codeOf = u"CONCAT(JU.JU_SYUB%1, JU.JU_HOCD%1, JU.JU_HKCD%1)"_s.arg(n);
        syub = u"JU.JU_SYUB%1"_s.arg(n);
        hocd = u"JU.JU_HOCD%1"_s.arg(n);
        hkcd = u"JU.JU_HKCD%1"_s.arg(n);
    }
    // A NULL bound is an empty code.
    const QString range = u"(%1 BETWEEN ifnull(:%2_START,'') AND ifnull(:%2_END,''))"_s;
    // The range text serves both codes: with HOCD it reads the parameters HOCD_START and HOCD_END,
    // which must match the names bound beside it. The two ranges are tested separately, not as one
    // joined code. Patients whose insurer is not in HOKENSYA still appear.
    Sql(u"SELECT * FROM JYUSIN AS JU   LEFT JOIN HIHOKEN AS HI     ON  "_s +
        CreateJoinHiNew(u"JU.JU_HIHOKEN"_s, u"HI"_s) + u"  LEFT JOIN HOKENSYA AS HO     ON  "_s +
        CreateJoinHoken(codeOf, u"HO"_s))
        .raw(CURRENT_JU)
        .compare(syub, "=", u"PAR_SYUB"_s, param.PAR_SYUB)
        .raw(range.arg(hocd, u"HOCD"_s),
             {{u"HOCD_START"_s, param.HOCD_START}, {u"HOCD_END"_s, param.HOCD_END}})
        .raw(range.arg(hkcd, u"HKCD"_s),
             {{u"HKCD_START"_s, param.HKCD_START}, {u"HKCD_END"_s, param.HKCD_END}})
        .orderBy(u"JU.JU_KARUTE,JU.JU_REC_NO"_s)
        .prepare(qry);
}

// Extracts current patients by one chosen mark. An index that matches no entry adds no condition,
// so all current patients come back.
void TFTDBCom::SearchJyuJuset(TDBQuery& qry, const TJyuJusetParam& param,
                              const TExtractIdx& idxDef) {
    // Built on each call because the indexes come from idxDef. A null column stands for the memo
    // search. If two entries share an index, the earlier one wins.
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
    Sql sql(u"SELECT * FROM JYUSIN AS JU   LEFT JOIN JYUSIN2 AS J2     ON  "_s +
            CreateJoinJyu2(u"JU.JU_KARUTE"_s, u"J2"_s) + u"  LEFT JOIN HIHOKEN AS HI     ON  "_s +
            CreateJoinHiNew(u"JU.JU_HIHOKEN"_s, u"HI"_s));
    sql.raw(CURRENT_JU);
    // The mark is compared with '1', so a patient without a JYUSIN2 row, whose mark is NULL, drops
    // out in spite of the left join.
    for (const auto& [idx, column] : flags) {
        if (idx != param.searchIdx)
            continue;
        if (column)
            sql.raw(u"(J2.%1 = '1')"_s.arg(QString::fromLatin1(column)));
        else
            sql.like(u"JU.JU_MEMO"_s, u'%' + param.memoStr + u'%');
        break;
    }
    sql.orderBy(u"JU.JU_KARUTE,JU.JU_REC_NO"_s).prepare(qry);
}

// Selects people for postcards. Each switched-on condition narrows the result further; with none
// on, all current patients are returned.
void TFTDBCom::SearchJyuHagaki(TDBQuery& qry, const TJyuJHagakiParam& param, int iSort) {
    const bool ofHiho = param.iJyuHiho == 1;
    // A prefix for the columns: "HI.HI_" with "BIRTH" gives HI.HI_BIRTH. HIHOKEN is joined only in
    // that case, so prefix and FROM text must follow the same flag.
    const QString person = ofHiho ? u"HI.HI_"_s : u"JU.JU_"_s;
    Sql sql(ofHiho ? u"SELECT * FROM JYUSIN AS JU   LEFT JOIN HIHOKEN AS HI     ON  "_s +
                         CreateJoinHiNew(u"JU.JU_HIHOKEN"_s, u"HI"_s)
                   : u"SELECT * FROM JYUSIN AS JU "_s);
    sql.raw(CURRENT_JU);
    // The start must not lie above the end: 3 to 5 takes March to May, while 11 to 2 matches
    // nobody.
    if (param.isBirthMonth)
        sql.between(u"MONTH(%1BIRTH)"_s.arg(person), u"BIRTH_M_START"_s, param.birthMStart,
                    u"BIRTH_M_END"_s, param.birthMEnd);
    // Counts completed years up to the database server's date: someone born on 15 June 1950 is 73
    // on 14 June 2024 and 74 a day later.
    if (param.isAge)
        sql.between(u"TIMESTAMPDIFF(YEAR, %1BIRTH, CURDATE())"_s.arg(person), u"AGE_START"_s,
                    param.ageStart, u"AGE_END"_s, param.ageEnd);
    if (param.isSex)
        sql.eq(person + u"SEX"_s, param.sexType);
    // Chart and kana are the patient's own, even when birth and sex are taken from the insured
    // person.
    if (param.isKarute)
        sql.between(u"JU.JU_KARUTE"_s, u"KARTE_START"_s, param.karuteStart, u"KARTE_END"_s,
                    param.karuteEnd);
    if (param.isKana)
        sql.kanaRange(u"TRIM(JU.JU_KANA1)"_s, param.kanaStart.trimmed(), param.kanaEnd.trimmed());
    sql.orderBy(iSort == 1 ? u"CONCAT(JU.JU_KANA1,JU.JU_KANA2),JU.JU_REC_NO"_s
                           : u"JU.JU_KARUTE,JU.JU_REC_NO"_s)
        .prepare(qry);
}
