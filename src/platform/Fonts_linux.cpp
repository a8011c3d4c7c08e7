#include "platform/DrivePath.h"
#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>

namespace platform {

bool createScalableFontResource(const QString& fotPath, const QString& fontFile) {
    QSaveFile file(mapPath(fotPath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(fontFile.toUtf8() + '\n');
    return file.commit();
}

bool addFontResource(const QString& fotPath) {
    QFile file(mapPath(fotPath));
    // The font database needs a GUI application; qGuiApp is not null for any application object.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        !file.open(QIODevice::ReadOnly))
        return false;
    const QString fontFile = QString::fromUtf8(file.readLine()).trimmed();
    return QFontDatabase::addApplicationFont(mapPath(fontFile)) >= 0;
}

} // namespace platform
