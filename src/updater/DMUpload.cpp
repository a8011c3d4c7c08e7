#include "DMUpload.h"

TFDMUpload* FDMUpload = nullptr;

bool TFDMUpload::UploadKaiinInfo(QString& errMsg) {
    errMsg.clear();
    return true;
}

void CreateDMUpload() {
    if (!FDMUpload)
        FDMUpload = new TFDMUpload();
}

void FreeDMUpload() {
    delete FDMUpload;
    FDMUpload = nullptr;
}
