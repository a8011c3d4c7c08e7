// A Windows helper of setup-program.sh.
//   setup-helper.exe wait TEXT    waits until the setup program's window offers TEXT on its
//                                 Next button, and prints the setup program's process id
//   setup-helper.exe press TEXT   the same, then presses that button
//   copied as KOASMK.exe          a launcher stand-in: writes the id of the process that started
//                                 it to started-by.txt beside itself
#include <stdio.h>
#include <wchar.h>
#include <windows.h>
// This needs windows.h first.
#include <tlhelp32.h>

static const wchar_t caption[] = L"ソラメク セットアップ";

struct search {
    const wchar_t* text;
    HWND button;
};

static BOOL CALLBACK visit(HWND window, LPARAM data) {
    struct search* search = (struct search*)data;
    wchar_t title[256];
    if (!IsWindowVisible(window) || !GetWindowTextW(window, title, 256) ||
        wcsncmp(title, caption, wcslen(caption)) != 0)
        return TRUE;
    // The Next button of every page of the setup program's window.
    HWND button = GetDlgItem(window, IDOK);
    wchar_t text[256];
    if (button && IsWindowEnabled(button) && GetWindowTextW(button, text, 256) &&
        wcscmp(text, search->text) == 0) {
        search->button = button;
        return FALSE;
    }
    return TRUE;
}

static int standIn(const wchar_t* self) {
    DWORD me = GetCurrentProcessId(), parent = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {.dwSize = sizeof entry};
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == me)
            parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    wchar_t path[MAX_PATH];
    wcscpy(path, self);
    wcscpy(wcsrchr(path, L'\\') + 1, L"started-by.txt");
    FILE* out = _wfopen(path, L"w");
    if (!out)
        return 1;
    fprintf(out, "%lu\n", parent);
    fclose(out);
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    if (_wcsicmp(wcsrchr(self, L'\\') + 1, L"KOASMK.exe") == 0)
        return standIn(self);
    if (argc != 3)
        return 2;
    struct search search = {argv[2], NULL};
    // A setup program that never gets there fails the test when this gives up (a minute).
    for (int attempt = 0; attempt < 600 && !search.button; ++attempt) {
        EnumWindows(visit, (LPARAM)&search);
        if (!search.button)
            Sleep(100);
    }
    if (!search.button)
        return 1;
    DWORD process = 0;
    GetWindowThreadProcessId(search.button, &process);
    printf("%lu\n", process);
    fflush(stdout);
    if (wcscmp(argv[1], L"press") == 0)
        SendMessageW(search.button, BM_CLICK, 0, 0);
    return 0;
}
