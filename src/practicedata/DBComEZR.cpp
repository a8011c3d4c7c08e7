/*
 * Ties the query to FEZRCon, or to null without FTDBConnect.
 */
#include "practicedata/DBComEZR.h"

#include "db/DBConnect.h"

TFTDBComEZR::TFTDBComEZR() : ComEZRQry(FTDBConnect ? &FTDBConnect->FEZRCon : nullptr) {}
