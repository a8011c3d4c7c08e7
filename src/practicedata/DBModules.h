#pragma once

#include "practicedata/DBComEZR.h"
#include "practicedata/DBComH.h"
#include "practicedata/DBComJ.h"
#include "practicedata/DBComJPLUS.h"

// The seven database modules of a program: created together at start, released last.

// Creates the database layer's modules with FTDBCom as its FTDBComBase (FTDBConnect, FTDBCom,
// FTDBComJHK), then FTDBComJ, FTDBComJPLUS, FTDBComH and FTDBComEZR.
void CreateDBModules();
// Closes every connection (rolling back an open transaction of the main one) and frees the
// modules, FTDBConnect last. Safe to call when they do not exist.
void FreeDBModules();
