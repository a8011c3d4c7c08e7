#!/usr/bin/env bash
# Makes a stand-in for a claims program: a small PE file whose only content is a version
# resource, as the launcher's version check reads it (not runnable).
#
#   make-claims-program.sh <out.exe> <version a.b.c.d> <internal name> <description>
#
# Needs llvm-rc (llvm) and lld-link (lld).
set -euo pipefail
[[ $# -eq 4 && $2 =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
    { echo "usage: $0 <out.exe> <version a.b.c.d> <internal name> <description>" >&2; exit 2; }
out=$1 version=$2 name=$3 description=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/version.rc" <<RC
LANGUAGE 0x11, 0x01

1 VERSIONINFO
FILEVERSION ${version//./,}
PRODUCTVERSION ${version//./,}
FILEFLAGSMASK 0x3F
FILEFLAGS 0
FILEOS 0x40004
FILETYPE 1
FILESUBTYPE 0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "041103A4"
    BEGIN
      VALUE "CompanyName", "カナリエ協同組合"
      VALUE "FileDescription", "$description"
      VALUE "FileVersion", "$version"
      VALUE "InternalName", "$name"
      VALUE "OriginalFilename", "$name.exe"
      VALUE "ProductName", "$description"
      VALUE "ProductVersion", "$version"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x411, 932
  END
END
RC
# The .rc is UTF-8; without the code page the Japanese texts would be garbled.
llvm-rc -no-preprocess -c 65001 -fo "$tmp/version.res" "$tmp/version.rc"
# A resource-only image: no code, so no entry point (which lld-link allows for a DLL image).
lld-link -nologo -machine:x64 -noentry -dll -out:"$tmp/program.exe" "$tmp/version.res"
mv "$tmp/program.exe" "$out"
