#!/usr/bin/env bash
# The setup program under Wine (run by scripts/windows/wine-run.sh in a prefix of its own):
# a silent installation into the default home folder, an upgrade in place that keeps the user's
# ini, log and data files byte for byte, and silent uninstallations that keep those folders, or
# remove them when asked with /PURGE.
#
# Usage: setup-program.sh WINDOWS_BUILD_DIR   (its dist/ laid out by scripts/windows/build.sh)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dist=$1/dist
setup=$(SMK_WINDOWS_BUILD_DIR=$1 bash "$root/scripts/windows/package.sh")
home=$WINEPREFIX/drive_c/Soramek
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Soramek'
menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/ソラメク
failures=0
check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
not() { ! "$@"; }
registered() { wine reg query "$key" /v DisplayVersion /reg:64 2>/dev/null | grep -q "$1"; }
same_as_dist() { # every file of dist/ installed as it is
    (cd "$dist" && find . -type f) | while read -r f; do cmp -s "$dist/$f" "$home/$f" || return 1; done
}
version=$(basename "$setup" .exe)
version=${version#SoramekSetup-}

wine "$setup" /S
check "the programs, DLLs and plugins are installed" same_as_dist
for folder in config log data bin VQR_JH_M subversion; do
    check "the home folder has $folder" test -d "$home/$folder"
done
check "the uninstaller is installed" test -f "$home/uninstall.exe"
check "the Subversion client runs" \
    test "$(wine "$home/subversion/svn.exe" --version --quiet 2>/dev/null | tr -d '\r')" = 1.14.2
check "the Start menu has the launcher" test -f "$menu/ソラメク.lnk"
check "the uninstall entry names version $version" registered "$version"

# The user's files, in the system's code page, and a program left from an older version.
printf '[config]\r\nurl=https://example.invalid/repos/smk/\r\n[news]\r\n' > "$home/config/KOASMK.ini"
printf '\x83\x5c\x83\x89\x83\x81\x83\x4e\r\n' > "$home/log/KOASMK.log"
printf 'kept\r\n' > "$home/data/JHVer.ini"
printf 'old' > "$home/KOASMK.exe"
printf 'old' > "$home/subversion/svn.exe"
wine "$setup" /S
check "an upgrade replaces the programs and the Subversion client" same_as_dist
check "an upgrade keeps the ini file" cmp -s "$home/config/KOASMK.ini" \
    <(printf '[config]\r\nurl=https://example.invalid/repos/smk/\r\n[news]\r\n')
check "an upgrade keeps the log" cmp -s "$home/log/KOASMK.log" <(printf '\x83\x5c\x83\x89\x83\x81\x83\x4e\r\n')
check "an upgrade keeps the data" cmp -s "$home/data/JHVer.ini" <(printf 'kept\r\n')

# _?= runs the uninstaller where it is and waits for it (it cannot remove itself then).
wine "$home/uninstall.exe" /S '_?=C:\Soramek'
check "the uninstaller removes the programs" test ! -e "$home/KOASMK.exe" -a ! -e "$home/Qt6Core.dll"
check "the uninstaller removes the plugins" test ! -e "$home/platforms"
check "the uninstaller removes the product's folders and the Subversion client" \
    test ! -e "$home/bin" -a ! -e "$home/VQR_JH_M" -a ! -e "$home/subversion"
check "the uninstaller keeps the ini file" cmp -s "$home/config/KOASMK.ini" \
    <(printf '[config]\r\nurl=https://example.invalid/repos/smk/\r\n[news]\r\n')
check "the uninstaller keeps the log and data" test -f "$home/log/KOASMK.log" -a -f "$home/data/JHVer.ini"
check "the Start menu entry is gone" test ! -e "$menu"
check "the uninstall entry is gone" not registered "$version"

wine "$setup" /S
wine "$home/uninstall.exe" /S /PURGE '_?=C:\Soramek'
check "asked to, the uninstaller removes config, log and data" \
    test ! -e "$home/config" -a ! -e "$home/log" -a ! -e "$home/data"
exit $((failures > 0))
