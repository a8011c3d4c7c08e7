#pragma once

class TDBConnection;

// The era data module: fills NengoList from the "Nengo" table of a practice database (columns
// NE_ID, NE_START, NE_END, NE_TEXT_LONG, NE_TEXT_SHORT, NE_TEXT_ALPHA, NE_SEI, NE_CTRL_START,
// NE_CTRL_END), in the order of NE_ID. Errors reach the caller; the list is left as it was.
class TFDMDate {
public:
    static void LoadNengoList(TDBConnection& connection);
};
