#!/bin/bash
# Subversion repository for the test Apache (svn.conf serves it at /repos/smk/).
#
#   svn.sh <workdir> <port>
#
# Makes <workdir>/svn afresh: the repository "smk" with the product's folders and a few files,
# the password file of its accounts, their rights ("authz": the workstations' accounts read
# everything and write only below "setInfo"; the administrator "koaadmin", whose random password
# is in <workdir>/svn/admin-password, writes everywhere), and a pre-commit hook steered by files in
# <workdir>/svn/hook: while "reject-next-commit" exists, it rejects the next commit (or as many as
# the file's number says) and deletes the file; while "hold-next-commit" exists, it deletes it,
# creates "commit-held" and keeps the next commit waiting until that file is removed.
set -euo pipefail

work=$1
svn_dir=$work/svn
repo=$svn_dir/smk
user=${SMK_APACHE_USER:?} group=${SMK_APACHE_GROUP:?}

rm -rf "$svn_dir"
mkdir -p "$svn_dir/hook"
svnadmin create "$repo"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/bin" "$tree/data" "$tree/VQR_JH_M" "$tree/setInfo/SetKoa/13_1234567_01" \
    "$tree/setInfo/SetMiz"
printf 'launcher 1\n' >"$tree/bin/KOASMK.exe"
printf 'client library 1\n' >"$tree/bin/libmysql.dll"
printf '[JHVer]\r\nSJMAIN=2.0.1.1\r\n' >"$tree/data/JHVer.ini"
printf 'notes with a blank in the name\n' >"$tree/data/read me.txt"
# The member lists are delivered with the data; nobody on the test workstation is listed.
printf '#ken,clinic,practitioner\r\n' >"$tree/data/listKoa.csv"
printf '#ken,clinic,practitioner\r\n' >"$tree/data/listMiz.csv"
printf 'claims updater 1\n' >"$tree/VQR_JH_M/JHUPD.exe"
printf '[SMK]\r\nosver=Windows10,10.0.19045\r\n' \
    >"$tree/setInfo/SetKoa/13_1234567_01/13_1234567_01.ini"
svn import -q -m "initial content" "$tree" "file://$repo"

cat >"$repo/hooks/pre-commit" <<HOOK
#!/bin/sh
hook="$svn_dir/hook"
# Held: the commit waits, with the client at work, until the test removes "commit-held" (at most
# five minutes).
if [ -e "\$hook/hold-next-commit" ]; then
    /bin/rm -f "\$hook/hold-next-commit"
    : >"\$hook/commit-held"
    i=0
    while [ -e "\$hook/commit-held" ] && [ \$i -lt 3000 ]; do
        /bin/sleep 0.1
        i=\$((i + 1))
    done
fi
# Rejected: the flag file holds how many commits to reject (empty: one).
flag="\$hook/reject-next-commit"
if [ -e "\$flag" ]; then
    left=\$(/bin/cat "\$flag")
    /bin/rm -f "\$flag"
    if [ "\${left:-1}" -gt 1 ] 2>/dev/null; then
        echo \$((left - 1)) >"\$flag"
    fi
    echo "commit rejected by the test hook" >&2
    exit 1
fi
exit 0
HOOK
chmod 755 "$repo/hooks/pre-commit"

# The account of the product's repository; htpasswd reads the password from standard input.
printf 'qt318m\n' | htpasswd -ciB "$svn_dir/htpasswd" koamurakai 2>/dev/null
# An account whose password has quotes, blanks and kanji (UTF-8, as clients send it).
printf '%s\n' 'a "b" c 漢字' | htpasswd -iB "$svn_dir/htpasswd" koakanji 2>/dev/null
# The account that delivers releases; every workstation knows the shared one, nobody this one.
(umask 077 && openssl rand -hex 16 >"$svn_dir/admin-password")
htpasswd -iB "$svn_dir/htpasswd" koaadmin <"$svn_dir/admin-password" 2>/dev/null

# Whoever reads the shared account out of a workstation's program must not be able to change
# what every clinic updates from: it may write the member data only.
cat >"$svn_dir/authz" <<'AUTHZ'
[groups]
workstations = koamurakai, koakanji
administrators = koaadmin

[/]
@workstations = r
@administrators = rw

[/setInfo]
@workstations = rw
AUTHZ

# Apache's workers write the repository and delete the hook's flag file.
chown -R "$user:$group" "$repo" "$svn_dir/hook"
chmod 644 "$svn_dir/htpasswd" "$svn_dir/authz"
