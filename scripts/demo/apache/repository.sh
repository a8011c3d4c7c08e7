#!/usr/bin/env bash
# The demo's update repository, served by the Apache of tests/support/apache at /repos/smk/
# (svn.conf beside this file). Run by apache-fixture.sh as `repository.sh <workdir> <port>`.
#
# Makes <workdir>/svn afresh: the repository "smk", the password file of the product's
# repository account and its rights ("authz": it reads everything and writes only below
# "setInfo"; the releases go in on the server itself, over file://). Revision 1 is what the demo
# home has installed; revision 2 is the next release: a newer version ini and news in "data",
# claims programs 2.0.3.0 in "VQR_JH_M".
# SMK_DEMO_PROGRAMS names the folder of the built KOASMK.exe and KOAUpdate.exe ("bin");
# SMK_DEMO_JHUPD the claims systems' updater to deliver (default: JHUPD.sh of scripts/demo).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$1
svn_dir=$work/svn
repo=$svn_dir/smk
user=${SMK_APACHE_USER:?} group=${SMK_APACHE_GROUP:?}
programs=${SMK_DEMO_PROGRAMS:?SMK_DEMO_PROGRAMS must name the folder of the built programs}

rm -rf "$svn_dir"
mkdir -p "$svn_dir"
svnadmin create "$repo"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# System text files are CP932 with CR LF.
to_cp932() { sed 's/$/\r/' "$1" | iconv -f UTF-8 -t CP932 >"$2"; }

version_ini() { # <target version of both claims systems> <file>
    printf '[version]\r\nJver=%s\r\nHver=%s\r\nJplusver=1.0.0.0\r\nEZRver=1.0.0.0\r\nJHKver=1.0.0.0\r\n' \
        "$1" "$1" >"$2"
}

claims_programs() { # <version> <folder>
    bash "$here/make-claims-program.sh" "$2/SJMAIN.exe" "$1" SJMAIN "柔整システム"
    bash "$here/make-claims-program.sh" "$2/HRKMAIN.exe" "$1" HRKMAIN "鍼灸システム"
}

r1=$tree/r1
mkdir -p "$r1/bin" "$r1/data" "$r1/VQR_JH_M" "$r1/setInfo/SetKoa" "$r1/setInfo/SetMiz"
cp "$programs/KOASMK.exe" "$programs/KOAUpdate.exe" "$r1/bin/"
version_ini 2.0.2.0 "$r1/data/JHVer.ini"
to_cp932 "$here/news.csv" "$r1/data/お知らせ.csv"
# The demo practitioner in the member lists of both associations (prefecture, clinic,
# practitioner).
printf '#ken,clinic,practitioner\r\n13,5678,01234\r\n' >"$r1/data/listKoa.csv"
printf '#ken,clinic,practitioner\r\n27,9012,01234\r\n' >"$r1/data/listMiz.csv"
install -m 755 "${SMK_DEMO_JHUPD:-$here/JHUPD.sh}" "$r1/VQR_JH_M/JHUPD.exe"
claims_programs 2.0.2.0 "$r1/VQR_JH_M"
svn import -q -m "Release 2.0.2.0" "$r1" "file://$repo"

svn checkout -q "file://$repo" "$tree/wc"
version_ini 2.0.3.0 "$tree/wc/data/JHVer.ini"
to_cp932 "$here/news-update.csv" "$tree/wc/data/お知らせ.csv"
claims_programs 2.0.3.0 "$tree/wc/VQR_JH_M"
svn commit -q -m "Release 2.0.3.0" "$tree/wc"

# The account of the product's repository; htpasswd reads the password from standard input.
printf 'qt318m\n' | htpasswd -ciB "$svn_dir/htpasswd" koamurakai 2>/dev/null
# Every workstation holds this account: it may write the member data only, never what every
# clinic installs.
cat >"$svn_dir/authz" <<'AUTHZ'
[/]
koamurakai = r

[/setInfo]
koamurakai = rw
AUTHZ

# Apache's workers write the repository (the member-data upload commits into "setInfo").
chown -R "$user:$group" "$repo"
chmod 644 "$svn_dir/htpasswd" "$svn_dir/authz"
