#!/usr/bin/env bash
# Wraps a 256x256 PNG into a Windows icon file (an ICO whose one image is the PNG itself, which
# Windows reads since Vista).
# Usage: png-to-ico.sh IN.png OUT.ico
set -euo pipefail
size=$(stat -c %s "$1")
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
{
    printf '\x00\x00\x01\x00\x01\x00'             # reserved, type icon, one image
    printf '\x00\x00\x00\x00\x01\x00\x20\x00'     # 256x256 (as 0), no palette, 1 plane, 32 bits
    le32 "$size"                                   # bytes of the image
    le32 22                                        # where it starts: after this header
    cat "$1"
} > "$2.tmp"
mv "$2.tmp" "$2"
