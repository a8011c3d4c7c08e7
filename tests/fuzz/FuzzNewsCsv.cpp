// The news reader on any file, with its date rendering and error paths.
#include "FuzzTarget.h"
#include "common/KOACommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFile file("news.csv");
    file.write(data, size);
    KOACSVRead(file.path());
    return 0;
}
