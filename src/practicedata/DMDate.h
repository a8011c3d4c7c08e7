#pragma once

class TDBConnection;

// The era data module: fills NengoList from the "Nengo" table of a practice database (columns
// NE_ID, NE_START, NE_END, NE_TEXT_LONG, NE_TEXT_SHORT, NE_TEXT_ALPHA, NE_SEI, NE_CTRL_START,
// NE_CTRL_END), in the order of NE_ID. Errors reach the caller; the list is left as it was.
class TFDMDate {
public:
    static void LoadNengoList(TDBConnection& connection);
    // The programs' start: from the main connection (opened on first use when it is closed), before
    // any era conversion. A failure is logged ("except@LoadNengoListAtStart") and leaves the list
    // as it was; only the conversions need it.
    static bool LoadNengoListAtStart();
};
