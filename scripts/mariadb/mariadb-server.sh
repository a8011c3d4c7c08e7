#!/bin/bash
# Private MariaDB server for the tests and the demo, laid out like a Windows workstation's server,
# with the sample databases of schema.sql and, in each practitioner's database, the practice tables.
#
#   mariadb-server.sh start|stop <workdir> <port>
#
# start: stops an earlier server of <workdir>, makes a fresh server folder
#   <workdir>/drives/C/Program Files/MariaDB 10.4 (data/my.ini, bin/mysql.exe), loads schema.sql,
#   the practice tables (tests/support/practice_schema.sql) into jdata and jdata02, and the accounts with networking off (its socket in a private folder), then starts the server
#   on 127.0.0.1:<port> and returns once the port accepts the application account.
#   <workdir>/app.cnf and <workdir>/root.cnf (mode 0600) hold client settings for
#   --defaults-extra-file. Root's password is $SMK_TEST_MARIADB_ROOT_PASSWORD if set, else random.
# stop: stops that server and waits until it has exited.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

die() {
    echo "mariadb-server: $*" >&2
    exit 1
}

[[ $# -eq 3 && ($1 == start || $1 == stop) ]] || die "usage: $0 start|stop <workdir> <port>"
action=$1
port=$3
[[ $port =~ ^[0-9]+$ && $port -gt 0 && $port -lt 65536 ]] || die "bad port '$port'"
mkdir -p "$2"
work=$(cd "$2" && pwd)

server_dir="$work/drives/C/Program Files/MariaDB 10.4"
data_dir=$server_dir/data
ini=$data_dir/my.ini
# A Unix socket's path holds 107 bytes: the socket lives in a short folder of its own, named after
# the work folder, so that no path of a clone or build folder can break it. The folder stays: the
# my.ini names it for whoever starts the server later (the service tests, the demo's service).
sock_dir=/tmp/smk-mariadb-$(id -u)-$(printf '%s' "$work" | sha256sum | cut -c1-16)
sock=$sock_dir/mysqld.sock
pidfile=$work/mysqld.pid
errlog=$work/mysqld.err
outlog=$work/mysqld.out
app_user=revezorUser
app_password='Tamarisko@3948!'

mariadbd=/usr/sbin/mariadbd
[[ -x $mariadbd ]] || mariadbd=$(command -v mariadbd) || die "mariadbd not found"
for tool in mariadb mariadb-install-db; do
    command -v "$tool" >/dev/null || die "$tool not found"
done
client=/usr/bin/mariadb
[[ -x $client ]] || client=$(command -v mariadb)
as_root=()
[[ $(id -u) -eq 0 ]] && as_root=(--user=root)

# Pid files go stale and pids get reused: only ever signal a mariadbd started on this my.ini.
is_ours() {
    local pid=$1 state
    [[ $pid =~ ^[0-9]+$ && -r /proc/$pid/stat ]] || return 1
    [[ $(cat "/proc/$pid/comm" 2>/dev/null) == mariadbd ]] || return 1
    state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)
    [[ -n $state && $state != Z ]] || return 1
    tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -Fxq -- "--defaults-file=$ini"
}

# Waits up to $2 tenths of a second for process $1 to go away.
wait_gone() {
    local pid=$1 i
    for ((i = 0; i < $2; i++)); do
        is_ours "$pid" || return 0
        sleep 0.1
    done
    ! is_ours "$pid"
}

# The pid file is gone if an earlier start failed half-way, so look for strays too.
our_pids() {
    local pid
    {
        [[ -f $pidfile ]] && cat "$pidfile"
        pgrep -x mariadbd || true
    } | sort -u | while read -r pid; do
        if is_ours "$pid"; then echo "$pid"; fi
    done
}

stop_server() {
    local pid
    for pid in $(our_pids); do
        # SIGTERM is mariadbd's normal shutdown and needs no credentials.
        kill -TERM "$pid" 2>/dev/null || true
        if ! wait_gone "$pid" 300; then
            echo "mariadb-server: mariadbd $pid did not stop in 30 s, killing it" >&2
            kill -KILL "$pid" 2>/dev/null || true
            wait_gone "$pid" 50 || die "mariadbd $pid survived SIGKILL"
        fi
    done
    rm -f "$pidfile" "$sock"
}

show_logs() {
    local f
    for f in "$work/install-db.log" "$outlog" "$errlog"; do
        if [[ -s $f ]]; then
            echo "--- $f (tail) ---" >&2
            tail -n 40 "$f" >&2
        fi
    done
}

# Option file value in double quotes; the reader unescapes \\ and \".
cnf_quote() {
    local v=${1//\\/\\\\}
    printf '"%s"' "${v//\"/\\\"}"
}

# SQL string literal.
sql_quote() {
    local v=${1//\\/\\\\}
    printf "'%s'" "${v//\'/\'\'}"
}

write_client_cnf() { # <file> <user> <password>
    rm -f "$1"
    (
        umask 077
        cat >"$1" <<EOF
[client]
user=$2
password=$(cnf_quote "$3")
host=127.0.0.1
port=$port
socket=$sock
default-character-set=utf8mb4
EOF
    )
}

write_ini() {
    cat >"$ini" <<EOF
# Written afresh by mariadb-server.sh on every start.
[mysqld]
datadir=$data_dir
port=$port
bind-address=127.0.0.1
socket=$sock
pid-file=$pidfile
character-set-server=utf8mb4
collation-server=utf8mb4_general_ci
# One week, so idle connections of the programs are not dropped.
interactive_timeout=604800
# LOAD DATA LOCAL INFILE of the schema helpers (SQLLoadInFile).
local-infile=1
skip-name-resolve
# Table names without regard to case, as on the workstations.
lower_case_table_names=1

[client]
port=$port
EOF
}

port_busy() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Starts mariadbd on my.ini with extra options, in the background as $server_pid.
run_server() {
    # --defaults-file must come first; the redirections keep CTest from waiting on the server.
    "$mariadbd" --defaults-file="$ini" "${as_root[@]}" --log-error="$errlog" "$@" \
        </dev/null >>"$outlog" 2>&1 &
    server_pid=$!
}

# Root on the private socket, before the accounts are set.
root_on_private_socket() {
    [[ -S $private_sock ]] &&
        "$client" --no-defaults --protocol=socket --socket="$private_sock" -uroot -e 'SELECT 1'
}

# The application account over TCP reaches this server, not another one on the port.
app_on_port() {
    [[ $("$client" --defaults-file="$work/app.cnf" --protocol=tcp -N -B \
        -e 'SELECT @@pid_file') == "$pidfile" ]]
}

# Whether our background child $1 still runs. Right after the fork it is not mariadbd yet, so
# is_ours would call a slow start a dead one; an unreaped child's pid cannot be reused.
still_running() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
    [[ -n $state && $state != Z ]]
}

# Waits up to 30 s for the check $1 to pass; gives up when the server exits.
wait_until_up() {
    local deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        if ! still_running "$server_pid"; then
            show_logs
            die "mariadbd exited during start-up"
        fi
        if "$1" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    show_logs
    stop_server
    die "mariadbd did not accept connections within 30 s"
}

start_server() {
    stop_server
    # Ours alone: a folder that someone else made under that name is not used.
    mkdir -p -m 700 "$sock_dir"
    [[ -d $sock_dir && ! -L $sock_dir && -O $sock_dir && $(stat -c %a "$sock_dir") == 700 ]] ||
        die "$sock_dir is not a private folder of ours; remove it"
    port_busy "$port" && die "port $port on 127.0.0.1 is already in use"

    rm -rf "$server_dir" "$work/app.cnf" "$work/root.cnf" "$errlog" "$outlog" "$work/install-db.log"
    mkdir -p "$data_dir" "$server_dir/bin"
    ln -s "$client" "$server_dir/bin/mysql.exe"
    write_ini

    # Until root has a password the server is reachable only through a socket in this folder.
    local private rc=0
    private=$(mktemp -d /tmp/smk-mariadb.XXXXXX)
    # shellcheck disable=SC2064 # expand now: the variable is local
    trap "rm -rf '$private'" EXIT
    private_sock=$private/mysqld.sock

    # mariadb-install-db word-splits option file names and values, so it gets the data folder
    # through a link whose path has no spaces, and none of the option files.
    ln -s "$data_dir" "$private/data"
    mariadb-install-db --no-defaults --datadir="$private/data" "${as_root[@]}" \
        --auth-root-authentication-method=normal --skip-test-db \
        --skip-name-resolve --lower-case-table-names=1 >"$work/install-db.log" 2>&1 || rc=$?
    rm "$private/data"
    # It can report success without having created anything.
    if ((rc != 0)) || [[ ! -d $data_dir/mysql ]]; then
        show_logs
        die "mariadb-install-db failed"
    fi

    run_server --skip-networking --socket="$private_sock"
    wait_until_up root_on_private_socket

    local root_password=${SMK_TEST_MARIADB_ROOT_PASSWORD:-}
    if [[ -z $root_password ]]; then
        root_password=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
    fi
    local rp ap
    rp=$(sql_quote "$root_password")
    ap=$(sql_quote "$app_password")

    # Passwords travel on stdin, never on a command line.
    if ! {
        cat "$here/schema.sql"
        for db in jdata jdata02; do
            echo "USE $db;"
            cat "$here/../../tests/support/practice_schema.sql"
        done
        printf '%s\n' \
            "DELETE FROM mysql.global_priv WHERE User='root' AND Host NOT IN ('localhost', '127.0.0.1');" \
            "DELETE FROM mysql.proxies_priv WHERE User='root' AND Host NOT IN ('localhost', '127.0.0.1');" \
            "FLUSH PRIVILEGES;" \
            "CREATE USER '$app_user'@'localhost' IDENTIFIED BY $ap;" \
            "CREATE USER '$app_user'@'127.0.0.1' IDENTIFIED BY $ap;" \
            "GRANT ALL PRIVILEGES ON *.* TO '$app_user'@'localhost';" \
            "GRANT ALL PRIVILEGES ON *.* TO '$app_user'@'127.0.0.1';" \
            "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1' IDENTIFIED BY $rp;" \
            "GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;" \
            "ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY $rp;" \
            "ALTER USER 'root'@'localhost' IDENTIFIED BY $rp;"
    } | "$client" --no-defaults --protocol=socket --socket="$private_sock" -uroot \
        --default-character-set=utf8mb4 --batch >>"$outlog" 2>&1; then
        show_logs
        stop_server
        die "loading the schema and accounts failed"
    fi
    stop_server
    write_client_cnf "$work/root.cnf" root "$root_password"
    write_client_cnf "$work/app.cnf" "$app_user" "$app_password"

    run_server
    wait_until_up app_on_port
    echo "mariadb-server: serving 127.0.0.1:$port (pid $server_pid, my.ini $ini)"
}

case $action in
start) start_server ;;
stop) stop_server ;;
esac
