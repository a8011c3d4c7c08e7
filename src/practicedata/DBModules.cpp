/*
 * Creates and frees the global database modules.
 */
#include "practicedata/DBModules.h"

#include "practicedata/DBCom.h"

TFTDBComJ* FTDBComJ = nullptr;
TFTDBComJPLUS* FTDBComJPLUS = nullptr;
TFTDBComH* FTDBComH = nullptr;
TFTDBComEZR* FTDBComEZR = nullptr;

namespace {
template <typename T> void release(T*& module) {
    // Deleting null does nothing, and the reset below makes a repeated release harmless.
    delete module;
    module = nullptr;
}
} // namespace

void CreateDBModules() {
    // The factory stores the new object in FTDBCom as well as returning it, so the database layer
    // works with the same instance.
    CreateDBLayerModules([]() -> TFTDBComBase* { return FTDBCom = new TFTDBCom(); });
    FTDBComJ = new TFTDBComJ();
    FTDBComJPLUS = new TFTDBComJPLUS();
    FTDBComH = new TFTDBComH();
    FTDBComEZR = new TFTDBComEZR();
}

void FreeDBModules() {
    CloseDBConnections();
    release(FTDBComJ);
    release(FTDBComJPLUS);
    release(FTDBComH);
    release(FTDBComEZR);
    // Its queries go before the connections they are on, which the database layer frees.
    release(FTDBCom);
    FreeDBLayerModules();
}
