#!/usr/bin/env bash
# Lays out the demo home and drives below <folder> as a workstation one release behind: its
# program and data folders are working copies of revision 1 of the demo repository, its claims
# programs are older than the version ini's target (a version-up is pending), the news has read
# and unread items, and a local MariaDB server holds the sample databases with the practitioner
# of scripts/demo/practitioners.sql (made once, left stopped for the launcher to start as its
# service). Run again, it lays out the same state; only the database is kept.
#
#   make-demo-home.sh <folder>
#
# The demo repository must be running (scripts/demo-repository.sh start <folder> ...) on
# $SMK_DEMO_HTTPS_PORT (default 18406); the database server uses $SMK_DEMO_DB_PORT (13406).
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 <folder>" >&2; exit 2; }
mkdir -p "$1"
demo=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
https_port=${SMK_DEMO_HTTPS_PORT:-18406}
db_port=${SMK_DEMO_DB_PORT:-13406}
server=https://localhost:$https_port
ca=$demo/repository/ca.pem
home=$demo/home
c=$demo/drives/C
system=$c/カナリエ/カナリエ会員総合システム
[[ -f $ca ]] || { echo "make-demo-home: no demo repository in $demo/repository" >&2; exit 1; }

mkdir -p "$home"/{config,log,subversion/config} "$system/DBJob/Keep"

# System text files are CP932 with CR LF.
to_cp932() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932; }
# A date as the launcher shows it, e.g. 2026年11月20日 (金): read marks are keyed by it.
display_date() {
    local weekdays=(月 火 水 木 金 土 日)
    printf '%s年%d月%d日 (%s)' "$(date -d "$1" +%Y)" "$(date -d "$1" +%-m)" \
        "$(date -d "$1" +%-d)" "${weekdays[$(($(date -d "$1" +%u) - 1))]}"
}

to_cp932 >"$home/config/KOASMK.ini" <<INI
[config]
robots=$server/robots.txt
[news]
研修会①のご案内@$(display_date 2026-11-20)=on
レセプト提出期限のお知らせ@$(display_date 2026-11-01)=on
INI
# The account is the product's default one, which the demo repository uses too.
to_cp932 >"$home/config/KOAUpdate.ini" <<INI
[config]
url=$server/repos/smk/
robots=$server/robots.txt
[svn]
configdir=$home/subversion/config
testurl=$server/repos/smk/
INI

# The updater's Subversion client, trusting the demo CA through its own configuration.
ln -sfn "$(command -v svn)" "$home/subversion/svn.exe"
printf '[global]\nssl-authority-files = %s\n' "$ca" >"$home/subversion/config/servers"

# The repository is new on every start of the demo repository: the working copies are too.
for folder in bin data VQR_JH_M; do
    rm -rf "${home:?}/$folder"
    printf 'qt318m\n' | svn checkout -q -r 1 --config-dir "$home/subversion/config" \
        --non-interactive --no-auth-cache --username koamurakai --password-from-stdin \
        "$server/repos/smk/$folder" "$home/$folder"
done
# The updater that the launcher starts, as it installs it from "bin".
cp "$home/bin/KOAUpdate.exe" "$home/KOAUpdate.exe"

# The installed claims programs, one release behind the data folder's version ini.
bash "$here/demo/make-claims-program.sh" "$system/SJMAIN.exe" 2.0.1.1 SJMAIN "柔整システム"
bash "$here/demo/make-claims-program.sh" "$system/HRKMAIN.exe" 2.0.1.1 HRKMAIN "鍼灸システム"
# The database "jdata" has been migrated.
: >"$system/DBJob/Keep/KoaEndConvjdata"

# The server is laid out afresh only when it lacks the practice tables or the sample practitioner.
data=$c/Program\ Files/MariaDB\ 10.4/data
if [[ ! -f $data/jdata/jyusin.frm || ! -f $data/demo-samples.loaded ]]; then
    mariadb_server=$here/mariadb/mariadb-server.sh
    bash "$mariadb_server" start "$demo" "$db_port"
    if ! mariadb --defaults-extra-file="$demo/root.cnf" --batch <"$here/demo/practitioners.sql"; then
        bash "$mariadb_server" stop "$demo" "$db_port"
        echo "make-demo-home: loading the sample practitioner failed" >&2
        exit 1
    fi
    bash "$mariadb_server" stop "$demo" "$db_port"
    : >"$data/demo-samples.loaded"
fi
