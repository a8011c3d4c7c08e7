#!/usr/bin/env bash
# Lays out the demo home and drives below <folder>: configuration, data files in CP932, the
# claims system's place on drive C (installed and migrated), and a local MariaDB server with the
# sample databases and the practice tables, installed once and left stopped for the launcher to
# start as its service.
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 <folder>" >&2; exit 2; }
demo=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
home=$demo/home
c=$demo/drives/C
system=$c/カナリエ/カナリエ会員総合システム
mkdir -p "$home"/{config,log,data,bin,VQR_JH_M} "$system/DBJob/Keep"

# System text files are CP932 with CR LF.
to_cp932() { sed 's/$/\r/' "$1" | iconv -f UTF-8 -t CP932 > "$2"; }
to_cp932 "$here/demo/news.csv" "$home/data/お知らせ.csv"
[[ -f $home/config/KOASMK.ini ]] || to_cp932 "$here/demo/KOASMK.ini" "$home/config/KOASMK.ini"
: > "$system/SJMAIN.exe"
: > "$system/DBJob/Keep/KoaEndConvjdata"

# A server laid out before the practice tables existed is laid out afresh.
if [[ ! -f "$c/Program Files/MariaDB 10.4/data/jdata/jyusin.frm" ]]; then
    port=${SMK_DEMO_DB_PORT:-13406}
    server=$here/mariadb/mariadb-server.sh
    bash "$server" start "$demo" "$port"
    bash "$server" stop "$demo" "$port"
fi
