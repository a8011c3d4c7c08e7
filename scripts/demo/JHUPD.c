/* Windows stand-in for the claims systems' updater "JHUPD.exe", as scripts/demo/JHUPD.sh is on
   Linux: installs the claims programs delivered beside it over the installed ones and exits 0. */
#include <windows.h>
#include <stdio.h>

int wmain(void) {
    static const wchar_t* const folders[] = {L"C:\\カナリエ\\カナリエ会員総合システム",
                                             L"C:\\鍼マッサージ\\鍼マッサージ"};
    static const wchar_t* const programs[] = {L"SJMAIN.exe", L"HRKMAIN.exe"};
    wchar_t here[MAX_PATH];
    DWORD n = GetModuleFileNameW(NULL, here, MAX_PATH);
    while (n > 0 && here[n - 1] != L'\\')
        --n;
    here[n] = L'\0';
    for (int f = 0; f < 2; ++f) {
        for (int p = 0; p < 2; ++p) {
            wchar_t source[MAX_PATH], target[MAX_PATH], fresh[MAX_PATH];
            swprintf(source, MAX_PATH, L"%ls%ls", here, programs[p]);
            swprintf(target, MAX_PATH, L"%ls\\%ls", folders[f], programs[p]);
            swprintf(fresh, MAX_PATH, L"%ls.new", target);
            /* Only programs that are installed get replaced. */
            if (GetFileAttributesW(source) == INVALID_FILE_ATTRIBUTES ||
                GetFileAttributesW(target) == INVALID_FILE_ATTRIBUTES)
                continue;
            if (!CopyFileW(source, fresh, FALSE) ||
                !MoveFileExW(fresh, target, MOVEFILE_REPLACE_EXISTING))
                return 1;
        }
    }
    return 0;
}
