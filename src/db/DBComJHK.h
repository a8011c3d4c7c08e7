#pragma once

#include "db/DBQuery.h"

// The switching system's module: its practitioner table on FJHKCon.
class TFTDBComJHK {
public:
    TFTDBComJHK();
    TDBQuery ComJHKQry;

    // Adds the flag that excludes a practitioner from the version check; errors reach the caller.
    void AlterCol_BDE_NOT_CHK_VERUP();
};

extern TFTDBComJHK* FTDBComJHK;
