#include "DBComEZR.h"

#include "DBConnect.h"

TFTDBComEZR::TFTDBComEZR() : ComEZRQry(FTDBConnect ? &FTDBConnect->FEZRCon : nullptr) {}
