#!/usr/bin/env bash
# The demo of scripts/demo.sh with the Windows programs under Wine: builds them and their setup
# program, installs them silently into a fresh Wine prefix of its own, lays out the same demo home
# there and runs the launcher on a private Xvfb display. Run as root on Debian.
#
# Once the window is up it takes a screenshot, runs the version-up as a user would (F1, then Yes)
# and takes a second one.
#
# Usage: scripts/windows/demo.sh [--screenshot-only]
#   --screenshot-only  end once the screenshots are saved, instead of when the launcher is closed
#   SMK_WINDOWS_BUILD_DIR        the build tree (default build-windows-demo)
#   SMK_WINDOWS_DEMO_DB_PORT     the demo's database server (default 13416)
#   SMK_WINDOWS_DEMO_HTTPS_PORT  its HTTPS update repository (default 18416)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/windows/lib.sh"
build=$(realpath -m "${SMK_WINDOWS_BUILD_DIR:-$root/build-windows-demo}")
demo=$build/demo
prefix=$demo/prefix
db_port=${SMK_WINDOWS_DEMO_DB_PORT:-13416}
https_port=${SMK_WINDOWS_DEMO_HTTPS_PORT:-18416}
screenshot_only=0
case ${1:-} in
--screenshot-only) screenshot_only=1 ;;
"") ;;
*) echo "usage: $0 [--screenshot-only]" >&2; exit 2 ;;
esac
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

step() { printf '\n== %s\n' "$*"; }

step "Installing the Debian packages that building and the demo need (scripts/setup.sh, scripts/windows/toolchain.sh)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/windows/toolchain.sh" >/dev/null
# The demo presses the launcher's keys itself.
if ! command -v xdotool >/dev/null; then
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends xdotool >/dev/null
fi

step "Building the Windows programs KOASMK.exe and KOAUpdate.exe (no tests) into $build/dist"
export SMK_WINDOWS_BUILD_DIR=$build
bash "$root/scripts/windows/build.sh" -DBUILD_TESTING=OFF >/dev/null

step "Making the setup program (scripts/windows/package.sh)"
setup=$(bash "$root/scripts/windows/package.sh")
echo "$setup"

step "Building the bridge linux-bridge.exe, through which Windows programs run Linux ones under Wine"
bridge=$(linux_bridge "$build")

step "Building JHUPD.exe, the Windows stand-in for the claims systems' updater (scripts/demo/JHUPD.c)"
x86_64-w64-mingw32-gcc-posix -O2 -Wall -municode -static -s -o "$build/JHUPD.exe" \
    "$root/scripts/demo/JHUPD.c"

step "Building the screenshot tool (scripts/demo/screenshot) into $build/demo-tools"
cmake -S "$root/scripts/demo/screenshot" -B "$build/demo-tools" -DCMAKE_BUILD_TYPE=Release \
    >/dev/null
cmake --build "$build/demo-tools"

# Everything started from here on is stopped on the way out, whatever way that is.
repository=$root/scripts/demo-repository.sh
repository_started=0 wine_started=0 xvfb=''
cleanup() {
    if ((wine_started)); then
        step "Stopping the MariaDB service and Wine"
        mariadb_service_stop || true
        wineserver -k 2>/dev/null || true
    fi
    if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; fi
    if ((repository_started)); then
        step "Stopping the update repository"
        bash "$repository" stop "$demo" "$https_port"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "Starting the update repository: Apache with Subversion on https://localhost:$https_port/repos/smk/ and a demo CA"
repository_started=1
SMK_DEMO_JHUPD=$build/JHUPD.exe bash "$repository" start "$demo" "$https_port" "$build/dist"

step "Laying out the demo home $demo/home (version-up pending, news, sample practitioner, database)"
SMK_DEMO_HTTPS_PORT=$https_port SMK_DEMO_DB_PORT=$db_port \
    bash "$root/scripts/make-demo-home.sh" "$demo"

start_xvfb "$demo/xvfb.log"
step "Started a private X display :$display (Xvfb)"
export DISPLAY=:$display

wine_env "$prefix"
step "Making a fresh Wine prefix $prefix (Japanese locale, code page 932, IPA font)"
if [[ -d $prefix ]]; then wineserver -k 2>/dev/null || true; fi
rm -rf "$prefix" "$demo/wine.log"
wine_started=1
bash "$root/scripts/windows/prefix.sh" "$prefix"
drive_c=$prefix/drive_c
home=$drive_c/Soramek

step "Installing the programs with the setup program: $(basename "$setup") /S /D=C:\\Soramek"
wine "$setup" /S '/D=C:\Soramek' 2>>"$demo/wine.log"

step "Copying the demo home into C:\\Soramek and drive C"
cp -a "$demo/home/config" "$demo/home/data" "$demo/home/bin" "$demo/home/VQR_JH_M" "$home/"
cp -a "$demo/home/subversion/config" "$home/subversion/"
# The installed client trusts the demo CA by its Windows path (CP932 with CR LF, the path ASCII).
printf '[global]\r\nssl-authority-files = %s\r\n' "$(windows_path "$demo/repository/ca.pem")" \
    >"$home/subversion/config/servers"
sed -i 's|^configdir=.*|configdir=C:\\Soramek\\subversion\\config\r|' "$home/config/KOAUpdate.ini"
for entry in "$demo/drives/C"/*; do
    [[ $(basename "$entry") == "Program Files" ]] || cp -a "$entry" "$drive_c/"
done

server=$(mariadb_server_folder)
step "Registering the MariaDB service ($(windows_path "$server"), the demo server on port $db_port, stopped)"
data=$demo/drives/C/Program\ Files/MariaDB\ 10.4/data
# A database kept from a run on other ports still serves on ours.
sed -i "s/^port=.*/port=$db_port/" "$data/my.ini"
mkdir -p "$server"
ln -sfn "$data" "$server/data"
mariadb_service_install "$bridge" --user=root 2>>"$demo/wine.log"
bridge_to "$bridge" "$server/bin/mysql.exe" /usr/bin/mariadb

step "Trusting the demo CA in the prefix's machine certificate store, as an administrator would"
# The launcher's and the updater's HTTPS checks go through Windows, which finds it there.
bash "$root/scripts/windows/trust-ca.sh" "$prefix" "$demo/repository/ca.pem"

png=$demo/launcher.png
step "Starting C:\\Soramek\\KOASMK.exe on display :$display (it starts the MariaDB service itself)"
rm -f "$png"
# In a shell of its own, whose report of Wine ending it goes to the log.
{ wine 'C:\Soramek\KOASMK.exe' || true; } 2>>"$demo/wine.log" &
launcher=$!
# Its database wait box comes first: the main window is up once the log says so (CP932).
log=$home/log/KOASMK.log
for _ in $(seq 240); do
    iconv -f CP932 "$log" 2>/dev/null | grep -q 'メイン画面-起動' && break
    kill -0 "$launcher" 2>/dev/null || { echo "The launcher ended; see $log" >&2; exit 1; }
    sleep 0.5
done
install -d -m 700 "$demo/runtime"
if XDG_RUNTIME_DIR=$demo/runtime "$build/demo-tools/smk-screenshot" "$png" 5; then
    echo "Screenshot of the launcher's window, 5 s after it was shown: $png"
else
    echo "No screenshot was taken (see the message above)." >&2
    exit 1
fi

step "Running the version-up as a user does: F1 in the launcher's window, then Yes"
# The keys go to the window in front, as a keyboard's do.
DISPLAY=:$display xdotool key F1
for _ in $(seq 60); do
    iconv -f CP932 "$log" 2>/dev/null | grep -q 'バージョンアップを実行します' && break
    DISPLAY=:$display xdotool key Return
    sleep 1
done
# KOAUpdate.exe /f /n updates the working copies with the product's svn.exe, JHUPD.exe installs
# the newer claims programs, and the launcher checks the versions again.
for _ in $(seq 600); do
    iconv -f CP932 "$log" 2>/dev/null |
        grep -q 'バージョンアップが完了しました\|バージョンアップ出来ませんでした\|エラーが発生しました\|ダウンロードに失敗しました' &&
        break
    sleep 0.5
done
iconv -f CP932 "$log" | grep 'バージョンアップ' | tail -n 3
after=$demo/launcher-after-versionup.png
rm -f "$after"
if XDG_RUNTIME_DIR=$demo/runtime "$build/demo-tools/smk-screenshot" "$after" 5; then
    echo "Screenshot of the launcher's window after the version-up: $after"
else
    echo "No screenshot was taken after the version-up (see the message above)." >&2
    exit 1
fi
((screenshot_only)) && exit 0
echo "The launcher runs until its window is closed; Ctrl+C ends the demo."
wait "$launcher" || true
