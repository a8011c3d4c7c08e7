#!/usr/bin/env bash
# Builds the Windows programs with mingw-w64 against Qt for Windows and lays out what a clean
# Windows folder needs to run them: build-windows/dist/.
#
# Usage: scripts/windows/build.sh [CMAKE_ARGS...]
#   SMK_WINDOWS_BUILD_DIR  the build tree (default build-windows)
# Extra arguments go to the CMake configure step (for example -DBUILD_TESTING=ON).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
qt=$(bash "$root/scripts/windows/toolchain.sh" | tail -n 1)
svn=$(bash "$root/scripts/windows/svn-client.sh" | tail -n 1)
build=${SMK_WINDOWS_BUILD_DIR:-$root/build-windows}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr \
    -DBUILD_TESTING=OFF -DSMK_WERROR="${SMK_WERROR:-OFF}" -DSMK_WINDOWS_SVN="$svn/svn.exe" "$@"
cmake --build "$build" --target KOASMK KOAUpdate

dist=$build/dist
rm -rf "$dist"
mkdir -p "$dist"/{platforms,sqldrivers,tls,styles,imageformats,subversion}
cp "$build/src/launcher/KOASMK.exe" "$build/src/updater/KOAUpdate.exe" "$dist/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Network Qt6Sql libmariadb libstdc++-6 libgcc_s_seh-1 \
    libwinpthread-1; do
    cp "$qt/bin/$dll.dll" "$dist/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$qt/plugins/sqldrivers/qsqlmysql.dll" "$dist/sqldrivers/"
cp "$qt/plugins/tls/qschannelbackend.dll" "$dist/tls/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
cp "$qt/plugins/imageformats/qico.dll" "$dist/imageformats/"
# The product's Subversion client, with the licences of what it holds.
cp -r "$svn/svn.exe" "$svn/licenses" "$dist/subversion/"
# The programs keep their resources; only symbols go.
find "$dist" -name '*.dll' -o -name '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded
echo "$dist"
