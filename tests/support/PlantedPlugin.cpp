// What a standard user could plant for our programs to load: a DLL that carries the toolkit's
// metadata of a window-platform plugin (so that the toolkit would pick it by name from any folder
// it searches) and, once loaded by anyone, writes a file "<its own path>.loaded" beside itself.
#include <QObject>
#include <QtPlugin>
#include <windows.h>

class PlantedPlatform : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "PlantedPlugin.json")
};

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH + 8] = {};
        const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
        if (n > 0 && n < MAX_PATH) {
            wcscat(path, L".loaded");
            CloseHandle(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        }
    }
    return TRUE;
}

#include "PlantedPlugin.moc"
