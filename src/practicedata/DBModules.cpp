#include "practicedata/DBModules.h"

#include "db/DBCom.h"
#include "db/DBComJHK.h"
#include "db/DBConnect.h"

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
    FTDBCom = new TFTDBCom();
    FTDBComJ = new TFTDBComJ();
    FTDBComJPLUS = new TFTDBComJPLUS();
    FTDBComH = new TFTDBComH();
    FTDBComEZR = new TFTDBComEZR();
    FTDBComJHK = new TFTDBComJHK();
}

void FreeDBModules() {
    if (FTDBConnect) {
        FTDBConnect->DisConnectMain();
        FTDBConnect->DisConnectEZR();
        FTDBConnect->DisConnectJHK();
        FTDBConnect->DisConnectGeneral();
        FTDBConnect->DisConnectCsvLoad();
        FTDBConnect->DisConnectOnshi();
    }
    release(FTDBCom);
    release(FTDBComJ);
    release(FTDBComJPLUS);
    release(FTDBComH);
    release(FTDBComEZR);
    release(FTDBComJHK);
    release(FTDBConnect);
}
