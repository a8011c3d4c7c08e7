#pragma once

// The seven database modules of a program: created together at start, released last. The
// practice-data modules (judo-therapy, アサギプラス, acupuncture, simple receipt) carry the query
// families over the main connection.
class TFTDBComJ {};
class TFTDBComJPLUS {};
class TFTDBComH {};
class TFTDBComEZR {};

extern TFTDBComJ* FTDBComJ;
extern TFTDBComJPLUS* FTDBComJPLUS;
extern TFTDBComH* FTDBComH;
extern TFTDBComEZR* FTDBComEZR;

// Creates FTDBConnect, FTDBCom, FTDBComJ, FTDBComJPLUS, FTDBComH, FTDBComEZR and FTDBComJHK, in
// this order.
void CreateDBModules();
// Closes every connection (rolling back an open transaction of the main one) and frees the
// modules, FTDBConnect last. Safe to call when they do not exist.
void FreeDBModules();
