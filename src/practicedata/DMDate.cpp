/*
 * Loads the era table into the shared list returned by NengoList(). The start-up variant wraps the
 * plain loader and turns its exceptions into a log entry and a false result.
 */
#include "practicedata/DMDate.h"

#include "common/KOACommon.h"
#include "dates/ComDateUtilSub.h"
#include "db/DBConnect.h"
#include "db/DBQuery.h"

void TFDMDate::LoadNengoList(TDBConnection& connection) {
    TDBQuery query(&connection);
    query.setSql(QStringLiteral("SELECT * FROM Nengo ORDER BY NE_ID"));
    query.open();
    // Rows gather in a local list first, so an exception halfway through cannot leave NengoList()
    // partly filled.
    QList<TNengo> eras;
    for (query.first(); !query.eof(); query.next()) {
        TNengo era;
        era.nengo_id = query.fieldByName(QStringLiteral("NE_ID")).asString();
        era.nengo_start = query.fieldByName(QStringLiteral("NE_START")).asDateTime().date();
        era.nengo_end = query.fieldByName(QStringLiteral("NE_END")).asDateTime().date();
        era.nengo_text_long = query.fieldByName(QStringLiteral("NE_TEXT_LONG")).asString();
        era.nengo_text_short = query.fieldByName(QStringLiteral("NE_TEXT_SHORT")).asString();
        era.nengo_text_alpha = query.fieldByName(QStringLiteral("NE_TEXT_ALPHA")).asString();
        // Narrowed to 16 bits: values outside -32768 to 32767 would not survive.
        era.sei_value =
            static_cast<qint16>(query.fieldByName(QStringLiteral("NE_SEI")).asInteger());
        era.ctrl_start =
            static_cast<qint16>(query.fieldByName(QStringLiteral("NE_CTRL_START")).asInteger());
        era.ctrl_end =
            static_cast<qint16>(query.fieldByName(QStringLiteral("NE_CTRL_END")).asInteger());
        eras << era;
    }
    // Replaces the whole list; a table without rows therefore empties it.
    NengoList() = eras;
}

bool TFDMDate::LoadNengoListAtStart() {
    try {
        // FTDBConnect must already exist, so CreateDBModules has to run before this; the catch
        // does not cover a null pointer.
        LoadNengoList(FTDBConnect->FMainCon);
        return true;
    } catch (const std::exception& e) {
        KOALogException(llError, QStringLiteral("except@LoadNengoListAtStart"), e);
        return false;
    }
}
