/*
 * Builds the program's global database modules and takes them down again; tear-down closes the
 * connections before it releases the modules and leaves the pointers defined here null.
 */
#include "practicedata/DBModules.h"

#include "db/DBComJHK.h"
#include "db/DBConnect.h"
#include "practicedata/DBCom.h"

TFTDBComJ* FTDBComJ = nullptr;
TFTDBComJPLUS* FTDBComJPLUS = nullptr;
TFTDBComH* FTDBComH = nullptr;
TFTDBComEZR* FTDBComEZR = nullptr;

namespace {
template <typename T> void release(T*& module) {
    delete module;
    module = nullptr;
}
} // namespace

void CreateDBModules() {
    FTDBConnect = new TFTDBConnect();
    // One object behind two pointers, so it must be deleted through just one of them.
    FTDBComBase = FTDBCom = new TFTDBCom();
    FTDBComJ = new TFTDBComJ();
    FTDBComJPLUS = new TFTDBComJPLUS();
    FTDBComH = new TFTDBComH();
    FTDBComEZR = new TFTDBComEZR();
    FTDBComJHK = new TFTDBComJHK();
}

void FreeDBModules() {
    CloseDBConnections();
    // FreeDBLayerModules frees FTDBCom as the database layer's module.
    FTDBCom = nullptr;
    release(FTDBComJ);
    release(FTDBComJPLUS);
    release(FTDBComH);
    release(FTDBComEZR);
    FreeDBLayerModules();
}
