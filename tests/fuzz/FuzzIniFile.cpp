// The ini store on any file: reads never fail, and a value written is the value read back.
#include "FuzzTarget.h"
#include "common/IniFile.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFile file("fuzz.ini");
    file.write(data, size);
    const IniFile ini(file.path());
    ini.readString(QStringLiteral("config"), QStringLiteral("url"), QStringLiteral("d"));
    // The results are dropped on purpose of the check: these reads only have to survive whatever
    // bytes the input holds.
    for (const QString& key : ini.sectionKeys(QStringLiteral("news")))
        ini.readString(QStringLiteral("news"), key);

    const QString value = QStringLiteral("お知らせ ①～");
    QString error;
    // Written as News/Key and read back as news/key, so this also checks that names match
    // regardless of case, even if the input already holds such a section.
    if (!ini.writeString(QStringLiteral("News"), QStringLiteral("Key"), value, &error)) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(error));
        // Aborting is what makes the fuzzer record the input as a failure.
        std::abort();
    }
    const QString back = ini.readString(QStringLiteral("news"), QStringLiteral("key"));
    if (back != value) {
        std::fprintf(stderr, "wrote \"%s\", read \"%s\"\n", qPrintable(value), qPrintable(back));
        std::abort();
    }
    return 0;
}
