// Insurers: look-ups of HOKENSYA by code, kana and register.
#include "dates/ComDateUtil.h"
#include "db/DBFuncCommon.h"
#include "practicedata/DBCom.h"
#include "practicedata/PracticeSql.h"

using namespace practice_sql;
using namespace Qt::Literals::StringLiterals;

namespace {

// HOKENSYA in the order of record numbers unless told otherwise.
Sql hoken() {
    return Sql(u"SELECT * FROM HOKENSYA "_s).orderBy(u"HO_REC_NO"_s);
}

} // namespace

// HO_SYUB is compared as text against '51', which splits the insurers three ways: below it here,
// equal in SelRoukenHOCDHKCD, above it in the SelHokenJyo look-ups. Text order agrees with number
// order only while the codes have two digits.
void TFTDBCom::SelHokenHonHOCDHKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd) {
    hoken()
        .eq(u"HO_HOCD"_s, hoHocd)
        .eq(u"HO_HKCD"_s, hoHkcd)
        .raw(u"(HO_SYUB < '51')"_s)
        .prepare(qry);
}

// Leaves HO_HOCD out of the search, in contrast to SelHokenJyoHOCD_HKCD, so it can return insurers
// that differ in that column.
void TFTDBCom::SelHokenJyoHKCD(TDBQuery& qry, const QString& hoHkcd) {
    hoken().eq(u"HO_HKCD"_s, hoHkcd).raw(u"(HO_SYUB > '51')"_s).prepare(qry);
}

void TFTDBCom::SelHokenJyoHOCD_HKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd) {
    hoken()
        .eq(u"HO_HOCD"_s, hoHocd)
        .eq(u"HO_HKCD"_s, hoHkcd)
        .raw(u"(HO_SYUB > '51')"_s)
        .prepare(qry);
}

void TFTDBCom::SelHokenSYUB_HOCD_HKCD(TDBQuery& qry, const QString& hoSyub, const QString& hoHocd,
                                      const QString& hoHkcd) {
    hoken().eq(u"HO_SYUB"_s, hoSyub).eq(u"HO_HOCD"_s, hoHocd).eq(u"HO_HKCD"_s, hoHkcd).prepare(qry);
}

void TFTDBCom::SelHokenHKCD(TDBQuery& qry, const QString& hoHkcd) {
    hoken().eq(u"HO_HKCD"_s, hoHkcd).prepare(qry);
}

void TFTDBCom::SelRoukenHOCDHKCD(TDBQuery& qry, const QString& hoHocd, const QString& hoHkcd) {
    hoken()
        .eq(u"HO_HOCD"_s, hoHocd)
        .eq(u"HO_HKCD"_s, hoHkcd)
        .raw(u"(HO_SYUB = '51')"_s)
        .prepare(qry);
}

// Accepts both ways of storing a number: split over HO_HOCD and HO_HKCD, or joined in HO_HKCD. For
// "12" and "345678" it also finds a row with HO_HKCD "12345678". The outer brackets keep the OR
// together when other conditions are added.
void TFTDBCom::SelHokenCheckRou1HOCDHKCD(TDBQuery& qry, const QString& hoHocd,
                                         const QString& hoHkcd) {
    hoken()
        .raw(u"( ((HO_HOCD = :HO_HOCD) AND (HO_HKCD = :HO_HKCD)) OR (HO_HKCD = :HO_HOCDHKCD) )"_s,
             {{u"HO_HOCD"_s, hoHocd}, {u"HO_HKCD"_s, hoHkcd}, {u"HO_HOCDHKCD"_s, hoHocd + hoHkcd}})
        .orderBy(u"HO_HKCD,HO_REC_NO"_s)
        .prepare(qry);
}

// Finds only the split form, without the joined alternative of SelHokenCheckRou1HOCDHKCD.
void TFTDBCom::SelHokenCheckRou2HOCDHKCD(TDBQuery& qry, const QString& hoHocd,
                                         const QString& hoHkcd) {
    hoken()
        .eq(u"HO_HOCD"_s, hoHocd)
        .eq(u"HO_HKCD"_s, hoHkcd)
        .orderBy(u"HO_HKCD,HO_REC_NO"_s)
        .prepare(qry);
}

// Matches from the start of the kana; an empty kana leaves just "%", which fits every row whose
// HO_KANA is not NULL.
void TFTDBCom::SelHokenKana(TDBQuery& qry, const QString& kana) {
    hoken().like(u"HO_KANA"_s, kana + u'%').orderBy(u"HO_KANA,HO_REC_NO"_s).prepare(qry);
}

// First narrows the kinds of insurer, then applies at most one text search, which also decides the
// sort order. A searchMode other than 0, 8, 9 or 10 sets no limit on the kind.
void TFTDBCom::SelHokenList(TDBQuery& qry, int searchMode, const QString& kana,
                            const QString& hokenBango, const QString& kenNo,
                            const QString& syubNo) {
    Sql sql = hoken();
    // Works only as a pair, and then searchMode no longer limits the kind. If just one of the two
    // is given, both are ignored.
    if (!kenNo.isEmpty() && !syubNo.isEmpty()) {
        // The place of the two digits in HO_HKCD depends on the kind. With kenNo "13", kind '10'
        // matches "130012" (characters 1 and 2) and kind '71' matches "01130012" (characters 3 and
        // 4). A kind in neither list finds nothing. The value from ConvKenNo is accepted as an
        // alternative.
        sql.eq(u"HO_SYUB"_s, syubNo)
            .raw(u"( CASE WHEN HO_SYUB IN "
                 "('10','12','13','21','31','32','41','42','45','51','61','85') THEN "
                 "         SUBSTR(HO_HKCD, 1, 2) = :KENNO1 OR SUBSTR(HO_HKCD, 1, 2) = :KENNO2 "
                 "       WHEN HO_SYUB IN ('71','72','73','74','75','77','81') THEN "
                 "         SUBSTR(HO_HKCD, 3, 2) = :KENNO1 OR SUBSTR(HO_HKCD, 3, 2) = :KENNO2 "
                 "       ELSE 0 END ) "_s,
                 {{u"KENNO1"_s, kenNo}, {u"KENNO2"_s, ConvKenNo(kenNo, u"+"_s)}});
    } else if (searchMode == 0) {
        sql.raw(u"(HO_SYUB < '50')"_s);
    } else if (searchMode == 8) {
        sql.raw(u"(HO_SYUB = '45')"_s);
    } else if (searchMode == 9) {
        sql.raw(u"(HO_SYUB = '51')"_s);
    } else if (searchMode == 10) {
        sql.raw(u"(HO_SYUB > '51')"_s);
    }
    // Kana takes precedence: if it is given, hokenBango is not looked at.
    if (!kana.isEmpty()) {
        sql.like(u"HO_KANA"_s, kana + u'%').orderBy(u"HO_KANA,HO_REC_NO"_s);
    } else if (!hokenBango.isEmpty()) {
        // For the listed kinds the typed number is compared with HO_HOCD and HO_HKCD joined, so
        // "1234" finds "12" plus "345678". For the others it must match the start of HO_HKCD
        // alone.
        sql.raw(u"( CASE WHEN HO_SYUB IN ('10','12','13','21','31','32','41','45','51','61') THEN "
                "          CONCAT(HO_HOCD,HO_HKCD) LIKE :P_HOKENBANGO "
                "        ELSE HO_HKCD LIKE :P_HOKENBANGO END )"_s,
                {{u"P_HOKENBANGO"_s, hokenBango + u'%'}})
            .orderBy(u"HO_HKCD,HO_REC_NO"_s);
    } else {
        // Reached only without a text search. Modes 0 and 8 sort by HO_CODE, the rest by HO_HKCD.
        sql.orderBy(searchMode != 0 && searchMode != 8 ? u"HO_HKCD,HO_REC_NO"_s
                                                       : u"HO_CODE,HO_REC_NO"_s);
    }
    sql.prepare(qry);
}

void TFTDBCom::SelHokenKKRKCD(TDBQuery& qry, const QString& hoRkcd) {
    Sql(u"SELECT * FROM HOKENSYA_KK "_s)
        .eq(u"HO_RKCD"_s, hoRkcd)
        .orderBy(u"HO_REC_NO"_s)
        .prepare(qry);
}
