// A second program for tests that need one, without a window system: "restore <class>" asks a
// running program to restore its window; "first <mutex> [<class>]" runs the single-instance test
// and exits 0 when first; "font <resource>" adds a font resource and exits 0 when it was added.
#include "common/KOACommon.h"
#include "platform/Fonts.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == u"restore")
        return platform::restoreWindowOfClass(args.at(2)) ? 0 : 1;
    if (args.size() >= 3 && args.at(1) == u"font")
        return platform::addFontResource(args.at(2)) ? 0 : 1;
    if (args.size() >= 3 && args.at(1) == u"first")
        return KOAIsFirstInstance(args.at(2), args.value(3)) ? 0 : 1;
    return 2;
}
