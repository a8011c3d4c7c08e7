#pragma once

#include "db/DBQuery.h"

// The simple-receipt application's module: one query on its own connection, no operations.
class TFTDBComEZR {
public:
    TFTDBComEZR();

    TDBQuery ComEZRQry; // on FEZRCon
};

extern TFTDBComEZR* FTDBComEZR;
