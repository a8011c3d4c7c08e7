#!/usr/bin/env bash
# Lays out the demo home and drives below <folder>: configuration, data files in CP932, and the
# practice systems' places on drive C.
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 <folder>" >&2; exit 2; }
demo=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
home=$demo/home
c=$demo/drives/C
mkdir -p "$home"/{config,log,data,bin,VQR_JH_M} "$c/カナリエ/カナリエ会員総合システム/DBJob/Keep" "$c/sejutsusya"

# System text files are CP932 with CR LF.
to_cp932() { sed 's/$/\r/' "$1" | iconv -f UTF-8 -t CP932 > "$2"; }
to_cp932 "$here/demo/news.csv" "$home/data/お知らせ.csv"
[[ -f $home/config/KOASMK.ini ]] || to_cp932 "$here/demo/KOASMK.ini" "$home/config/KOASMK.ini"
: > "$c/カナリエ/カナリエ会員総合システム/SJMAIN.exe"
