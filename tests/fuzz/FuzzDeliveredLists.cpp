// The delivered lists of the version-up on any file: member lists and copy definitions.
#include "FuzzTarget.h"
#include "common/SmkException.h"
#include "versionup/VersionUpCom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFile file("list.csv");
    static TVersionCom* engine = [] {
        auto* e = new TVersionCom();
        e->InitModuleVerup();
        return e;
    }();
    file.write(data, size);
    QList<TKaiinListData> members;
    engine->CreateKaiinList(file.path(), members);
    try {
        engine->CreateTblFileCopyList(file.path());
    } catch (const SmkException&) {
        // A definition with fewer than four fields ends the read, as it should.
    }
    int index = 0;
    engine->SearchTblFileCopyData(engine->FTblFileCopyList->JDATAList, QStringLiteral("abc"),
                                  index);
    return 0;
}
