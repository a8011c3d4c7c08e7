#pragma once

#include <QString>

// The practitioners' member-data upload into the repository. One process-wide instance,
// FDMUpload, exists between CreateDMUpload and FreeDMUpload.
class TFDMUpload {
public:
    // True when every practitioner's member data is in the repository (or there was nothing to
    // do); otherwise `errMsg` says why.
    bool UploadKaiinInfo(QString& errMsg);
};

extern TFDMUpload* FDMUpload;

void CreateDMUpload();
void FreeDMUpload();
