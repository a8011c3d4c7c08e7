#pragma once

#include "practicedata/DBComEZR.h"
#include "practicedata/DBComH.h"
#include "practicedata/DBComJ.h"
#include "practicedata/DBComJPLUS.h"

// The seven database modules of a program: created together at start, released last.

// Creates FTDBConnect, FTDBCom, FTDBComJ, FTDBComJPLUS, FTDBComH, FTDBComEZR and FTDBComJHK, in
// this order.
void CreateDBModules();
// Closes every connection (rolling back an open transaction of the main one) and frees the
// modules, FTDBConnect last. Safe to call when they do not exist.
void FreeDBModules();
