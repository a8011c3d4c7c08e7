#!/usr/bin/env bash
# The setup program under Wine (run by scripts/windows/wine-run.sh in a prefix of its own):
# a silent installation into the default home folder, an upgrade in place that keeps the user's
# ini, log and data files byte for byte, and silent uninstallations that keep those folders, or
# remove them when asked with /PURGE. Then what keeps a shared workstation's administrator safe
# from what a standard account puts into the home folder: the folders it refuses, the access
# lists it sets, the finish page that leaves the launcher to the desktop's shell, the uninstaller
# where only administrators write, and junctions it neither follows nor empties.
#
# Wine runs every program as one user with every right, keeps no access list (it maps one to
# Unix permission bits) and makes no junctions (mklink /J does nothing); a Linux symbolic link to
# a folder in drive_c is what it reports as a reparse point, so such links stand in for
# junctions here. The access lists are read from what the setup program asks of the wineserver.
#
# Usage: setup-program.sh WINDOWS_BUILD_DIR   (its dist/ laid out by scripts/windows/build.sh)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
dist=$1/dist
setup=$(SMK_WINDOWS_BUILD_DIR=$1 bash "$root/scripts/windows/package.sh")
drive=$WINEPREFIX/drive_c
home=$drive/Soramek
uninstaller=$drive/Program\ Files/Soramek\ Uninstall
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Soramek'
menu=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/ソラメク
work=$drive/setup-test
mkdir -p "$work"
x86_64-w64-mingw32-gcc-posix -municode -O2 -o "$work/setup-helper.exe" "$root/tests/setup/setup-helper.c"
failures=0
check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
not() { ! "$@"; }
value() { # value NAME: a value of the uninstall entry
    wine reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
registered() { [[ $(value DisplayVersion) == "$1" ]]; }
same_as_dist() { # every file of dist/ installed as it is
    (cd "$dist" && find . -type f) | while read -r f; do cmp -s "$dist/$f" "$home/$f" || return 1; done
}
exit_code() { # exit_code COMMAND...: prints its exit code
    local code=0
    "$@" >/dev/null 2>&1 || code=$?
    echo "$code"
}
events=$work/events.txt
uninstall() { # uninstall ARGS...: the uninstall entry's quiet command with ARGS, run in place
    # (_?=) so that it can be waited for; its Application log entries go to $events. A batch
    # file keeps the command line as written.
    printf '@%s %s _?=C:\\Program Files\\Soramek Uninstall\r\n@exit /b %%errorlevel%%\r\n' \
        "$(value QuietUninstallString)" "$*" > "$work/uninstall.bat"
    WINEDEBUG=-all,warn+eventlog wine cmd /c 'C:\setup-test\uninstall.bat' 2> "$events"
}
reported() { # reported WINDOWS_PATH: the uninstaller's Application log names what it left there
    grep -qF "L\"${1//\\/\\\\}:" "$events"
}
version=$(basename "$setup" .exe)
version=${version#SoramekSetup-}

# Folders it refuses: one with other files, and a junction. Silently it ends with exit code 2.
mkdir -p "$drive/Other" "$drive/LinkTarget"
printf 'theirs' > "$drive/Other/theirs.txt"
ln -s "$drive/LinkTarget" "$drive/Linked"
for folder in Other Linked; do
    check "it refuses C:\\$folder with exit code 2" test "$(exit_code wine "$setup" /S "/D=C:\\$folder")" = 2
done
check "the refused folders stay as they were" \
    test "$(cat "$drive/Other/theirs.txt")" = theirs -a -z "$(ls -A "$drive/LinkTarget")"
check "a refused installation registers nothing" not registered "$version"

# Its access lists, from the wineserver's trace of its requests: the persistent wineserver of
# the run stops meanwhile, so that the installation's own server writes that trace.
wineserver -k
WINEDEBUG=+server wine "$setup" /S 2> "$work/server.txt"
wineserver -w
wineserver -p
# Each object and the last list set on it, in SDDL.
awk '
    function sid(s) { return s == "S-1-5-32-544" ? "BA" : s == "S-1-5-18" ? "SY" : s == "S-1-5-32-545" ? "BU" : s }
    function sddl(sd,   out, aces, n, i, f) {
        split("", f)
        f["0"] = ""; f["3"] = "OICI"; f["b"] = "OICIIO"; f["d"] = "OIIONP"
        c = substr(sd, index(sd, "control=") + 12, 2)
        out = "O:" sid(substr(sd, index(sd, "owner=") + 6, index(sd, ",group=") - index(sd, "owner=") - 6)) \
            "D:" (c == "14" ? "PAI" : c == "10" ? "P" : c == "04" ? "AI" : "?" c)
        n = split(substr(sd, index(sd, "dacl={") + 6), aces, "}")
        for (i = 1; i <= n; i++) {
            if (aces[i] !~ /type=ACCESS_ALLOWED/) continue
            match(aces[i], /flags=[0-9a-f]+/); fl = substr(aces[i], RSTART + 6, RLENGTH - 6)
            match(aces[i], /mask=[0-9a-f]+/); m = substr(aces[i], RSTART + 5, RLENGTH - 5)
            match(aces[i], /sid=[^,}]+/); s = substr(aces[i], RSTART + 4, RLENGTH - 4)
            out = out "(A;" (fl in f ? f[fl] : "?" fl) ";" (m == "1f01ff" ? "FA" : "0x" m) ";;;" sid(s) ")"
        }
        return out
    }
    / create_file\( / { n = $0; sub(/.*name=L"\\\\\?\?\\\\/, "", n); sub(/".*/, "", n); gsub(/\\\\/, "\\", n); name[$1] = n }
    / create_file\(\) = 0 / { h = $0; sub(/.*handle=/, "", h); sub(/ .*/, "", h); file[$1 h] = name[$1] }
    / set_security_object\( / { h = $0; sub(/.*handle=/, "", h); sub(/,.*/, "", h); last[file[$1 h]] = sddl($0) }
    END { for (f in last) print f "\t" last[f] }
' "$work/server.txt" > "$work/access.txt"
access_list() { [[ $(grep -F "$1"$'\t' "$work/access.txt" | cut -f2) == "$2" ]]; }
admin_folder='O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)'
admin_file='O:BAD:PAI(A;;FA;;;BA)(A;;FA;;;SY)(A;;0x1200a9;;;BU)'
while IFS='|' read -r path list; do
    check "the access list of $path" access_list "$path" "$list"
done <<EOF
C:\\Soramek|$admin_folder(A;;0x2;;;BU)(A;OIIONP;0x1301bf;;;BU)
C:\\Soramek\\KOASMK.exe|O:BAD:PAI(A;;FA;;;BA)(A;;FA;;;SY)(A;;0x1301bf;;;BU)
C:\\Soramek\\KOAUpdate.exe|O:BAD:PAI(A;;FA;;;BA)(A;;FA;;;SY)(A;;0x1301bf;;;BU)
C:\\Soramek\\Qt6Core.dll|$admin_file
C:\\Soramek\\soramek-install.marker|$admin_file
C:\\Soramek\\platforms|$admin_folder
C:\\Soramek\\subversion\\svn.exe|$admin_file
C:\\Program Files\\Soramek Uninstall|$admin_folder
C:\\Program Files\\Soramek Uninstall\\uninstall.exe|$admin_file
EOF
for folder in config log data bin VQR_JH_M subversion; do
    check "the access list of the home's $folder" access_list "C:\\Soramek\\$folder" \
        'O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;;0x1201bf;;;BU)(A;OICIIO;0x1301bf;;;BU)'
done
check "every installed file and folder has its access list" test "$(cd "$dist" && find . -mindepth 1 |
    sed 's|^\./|C:\\Soramek\\|; s|/|\\|g' | while read -r f; do grep -qF "$f"$'\t' "$work/access.txt" || echo "$f"; done)" = ""

check "the programs, DLLs and plugins are installed" same_as_dist
for folder in config log data bin VQR_JH_M subversion; do
    check "the home folder has $folder" test -d "$home/$folder"
done
check "the home folder has the marker" test -f "$home/soramek-install.marker"
check "the uninstaller is installed where only administrators write" \
    test -f "$uninstaller/uninstall.exe" -a ! -e "$home/uninstall.exe"
check "the uninstall entry runs it from there" test "$(value UninstallString)" = \
    '"C:\Program Files\Soramek Uninstall\uninstall.exe"' -a "$(value QuietUninstallString)" = \
    '"C:\Program Files\Soramek Uninstall\uninstall.exe" /S'
check "the uninstall entry names the home folder" test "$(value InstallLocation)" = 'C:\Soramek'
check "a silent installation starts nothing (the launcher has logged nothing)" test -z "$(ls -A "$home/log")"
check "the Subversion client runs" \
    test "$(wine "$home/subversion/svn.exe" --version --quiet 2>/dev/null | tr -d '\r')" = 1.14.2
check "the Start menu has the launcher" test -f "$menu/ソラメク.lnk"
check "the uninstall entry names version $version" registered "$version"

# An earlier setup program wrote no marker: the folder that its uninstall entry names (which only
# administrators write) and that holds the launcher is ours all the same, and takes the upgrade.
rm "$home/soramek-install.marker"
check "an installation from before the marker is upgraded" test "$(exit_code wine "$setup" /S)" = 0
check "and gets its marker" test -f "$home/soramek-install.marker"

# The finish page of an interactive upgrade, with the launcher replaced by a stand-in (as a user
# could) before "完了" is pressed: Explorer starts it, not the setup program (Wine cannot show
# that it runs un-elevated: it has one user).
wine "$setup" >/dev/null 2>&1 &
setup_run=$!
wine "$work/setup-helper.exe" press 'インストール(&I)' >/dev/null
setup_process=$(wine "$work/setup-helper.exe" wait '完了(&F)' | tr -d '\r')
cp "$work/setup-helper.exe" "$home/KOASMK.exe"
wine "$work/setup-helper.exe" press '完了(&F)' >/dev/null
wait "$setup_run"
# Explorer starts it after the setup program has ended; a minute at most.
for _ in $(seq 600); do
    [[ -s $home/started-by.txt ]] && break
    sleep 0.1
done
check "the finish page starts the launcher" test -s "$home/started-by.txt"
check "the finish page leaves starting it to Explorer" \
    test "$(tr -d '\r\n' < "$home/started-by.txt" 2>/dev/null)" != "$setup_process"
rm -f "$home/started-by.txt"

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

uninstall
check "the uninstaller removes the programs" test ! -e "$home/KOASMK.exe" -a ! -e "$home/Qt6Core.dll"
check "the uninstaller removes the plugins" test ! -e "$home/platforms"
check "the uninstaller removes the product's folders and the Subversion client" \
    test ! -e "$home/bin" -a ! -e "$home/VQR_JH_M" -a ! -e "$home/subversion"
check "the uninstaller keeps the ini file" cmp -s "$home/config/KOASMK.ini" \
    <(printf '[config]\r\nurl=https://example.invalid/repos/smk/\r\n[news]\r\n')
check "the uninstaller keeps the log and data" test -f "$home/log/KOASMK.log" -a -f "$home/data/JHVer.ini"
check "the Start menu entry is gone" test ! -e "$menu"
check "the uninstall entry is gone" not registered "$version"
check "a home folder that keeps files keeps its marker" test -f "$home/soramek-install.marker"

# As the uninstall entry runs it: from a copy in the temporary folder, which removes the
# uninstaller and its folder once it is done (a minute at most).
wine "$setup" /S
printf '@%s /PURGE\r\n' "$(value QuietUninstallString)" > "$work/uninstall.bat"
wine cmd /c 'C:\setup-test\uninstall.bat'
for _ in $(seq 600); do
    [[ -e $uninstaller ]] || break
    sleep 0.1
done
check "the uninstaller removes itself and its folder" test ! -e "$uninstaller"
check "asked to, the uninstaller removes config, log and data" \
    test ! -e "$home/config" -a ! -e "$home/log" -a ! -e "$home/data"
check "an emptied home folder goes, its marker too" test ! -e "$home"

# Junctions a user made below the home folder, to folders with files of an administrator: the
# installer stops before writing through one, the uninstaller empties none and says what it left.
wine "$setup" /S
# The licences' stand-in holds files of the installed names, which a removal by the list or an
# installation through the junction would delete or overwrite.
mkdir -p "$drive/theirs-data" "$drive/theirs-bin" "$drive/theirs-licenses"
theirs=("$drive/theirs-data/theirs.txt" "$drive/theirs-bin/theirs.txt")
for f in "$dist"/subversion/licenses/*; do
    theirs+=("$drive/theirs-licenses/$(basename "$f")")
done
for f in "${theirs[@]}"; do
    printf 'theirs' > "$f"
done
theirs_intact() {
    local f
    for f in "${theirs[@]}"; do
        [[ $(cat "$f" 2>/dev/null) == theirs ]] || return 1
    done
}
ln -s "$drive/theirs-data" "$home/data/link"
ln -s "$drive/theirs-bin" "$home/bin/link"
rm -r "$home/subversion/licenses"
ln -s "$drive/theirs-licenses" "$home/subversion/licenses"
printf 'user' > "$home/data/own.txt"
check "an upgrade over a junction stops with exit code 2" test "$(exit_code wine "$setup" /S)" = 2
check "the upgrade wrote nothing through it" theirs_intact
uninstall /PURGE
check "the uninstaller follows no junction" theirs_intact
check "the uninstaller keeps the folders that hold one, with the junctions" \
    test -L "$home/data/link" -a -f "$home/data/own.txt" -a -L "$home/bin/link" -a -L "$home/subversion/licenses"
check "the uninstaller removes the rest" \
    test ! -e "$home/KOASMK.exe" -a ! -e "$home/config" -a ! -e "$home/log" -a ! -e "$home/subversion/svn.exe"
for left in 'C:\Soramek\data' 'C:\Soramek\bin' 'C:\Soramek\subversion\licenses'; do
    check "the uninstaller reports what it left: $left" reported "$left"
done

# A home folder without the marker is not known to be ours: the uninstaller leaves it whole.
rm -rf "$home"
wine "$setup" /S
rm "$home/soramek-install.marker"
uninstall /PURGE
check "the uninstaller leaves a folder without the marker as it is" same_as_dist
check "and reports it" reported 'C:\Soramek'
check "its uninstall entry is gone all the same" not registered "$version"
exit $((failures > 0))
