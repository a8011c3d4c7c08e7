#!/bin/bash
# Private Apache with mod_ssl for the test suite.
#
#   apache-fixture.sh start|stop <workdir> <port> [extra-dir]
#
# start: makes a fresh test CA (<workdir>/ca.pem) and serves the test documents over HTTPS as
# "localhost" on 127.0.0.1:<port>, and the same documents on 127.0.0.1:<port+1> with a
# certificate from a second CA that nobody trusts. Returns once both ports answer.
# stop: stops that server and waits until it has exited.
#
# Extending (e.g. for more modules): in [extra-dir], default ./conf.d next to this script,
#   *.sh   run before Apache starts as `bash <file> <workdir> <port>`, with SMK_APACHE_DOCROOT,
#          SMK_APACHE_USER and SMK_APACHE_GROUP in the environment (files Apache must read or
#          write belong to that user);
#   *.conf included at the end of the server configuration; see httpd.conf.in for the
#          ${SMK_APACHE_...} values they can use.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

die() {
    echo "apache-fixture: $*" >&2
    exit 1
}

[[ $# -ge 3 && ($1 == start || $1 == stop) ]] ||
    die "usage: $0 start|stop <workdir> <port> [extra-dir]"
action=$1
port=$3
extra=${4:-$here/conf.d}
[[ $port =~ ^[0-9]+$ && $port -gt 0 && $port -lt 65535 ]] || die "bad port '$port'"
bad_port=$((port + 1))
mkdir -p "$2"
work=$(cd "$2" && pwd)
conf=$work/httpd.conf
pidfile=$work/run/httpd.pid

# The pid file may be stale and its pid reused: only ever signal an apache2 process.
is_our_apache() {
    local pid=$1 state
    [[ $pid =~ ^[0-9]+$ && -r /proc/$pid/stat ]] || return 1
    [[ $(cat "/proc/$pid/comm" 2>/dev/null) == apache2 ]] || return 1
    state=$(sed 's/.*) //' "/proc/$pid/stat" | cut -d' ' -f1)
    [[ $state != Z ]]
}

# Waits up to $2 tenths of a second for process $1 to go away.
wait_gone() {
    local pid=$1 i
    for ((i = 0; i < $2; i++)); do
        is_our_apache "$pid" || return 0
        sleep 0.1
    done
    ! is_our_apache "$pid"
}

# Workers share the parent's process group (Apache detaches with setsid).
kill_group() {
    local pid
    for pid in $(pgrep -g "$1" 2>/dev/null || true); do
        if is_our_apache "$pid"; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
}

stop_server() {
    [[ -f $pidfile ]] || return 0
    local pid
    pid=$(<"$pidfile")
    if is_our_apache "$pid"; then
        if [[ -f $conf ]]; then
            apache2 -f "$conf" -k stop >/dev/null 2>&1 || kill -TERM "$pid" 2>/dev/null || true
        else
            kill -TERM "$pid" 2>/dev/null || true
        fi
        if ! wait_gone "$pid" 150; then
            echo "apache-fixture: apache $pid did not stop in time, killing it" >&2
            kill -KILL "$pid" 2>/dev/null || true
            wait_gone "$pid" 50 || die "apache $pid survived SIGKILL"
        fi
        kill_group "$pid"
    fi
    rm -f "$pidfile"
}

show_log() {
    if [[ -f $work/logs/error.log ]]; then
        echo "--- $work/logs/error.log (tail) ---" >&2
        tail -n 30 "$work/logs/error.log" >&2
    fi
}

make_ca() { # <name> <common name>
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$work/pki/$1.key" -out "$work/pki/$1.pem" -days 30 -subj "/CN=$2" \
        -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

make_server_cert() { # <name> <ca name>
    local ext=$work/pki/server.ext
    cat >"$ext" <<'EOF'
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$work/pki/$1.key" -out "$work/pki/$1.csr" -subj "/CN=localhost" 2>/dev/null
    openssl x509 -req -in "$work/pki/$1.csr" -CA "$work/pki/$2.pem" -CAkey "$work/pki/$2.key" \
        -set_serial "0x$(openssl rand -hex 8)" -days 30 -extfile "$ext" \
        -out "$work/pki/$1.pem" 2>/dev/null
}

make_docs() {
    local d=$work/docroot robots=$'User-agent: *\r\nDisallow:\r\n'
    mkdir -p "$d/bom" "$d/html" "$d/empty" "$d/big"
    printf '%s' "$robots" >"$d/robots.txt"
    printf '\xEF\xBB\xBF%s' "$robots" >"$d/bom/robots.txt"
    cat >"$d/html/robots.txt" <<'EOF'
<!DOCTYPE html>
<html><head><title>Error</title></head>
<body><h1>Service temporarily unavailable</h1></body></html>
EOF
    : >"$d/empty/robots.txt"
    # One byte over the client's 16 MiB limit; sparse, so it costs no disk.
    truncate -s $((16 * 1024 * 1024 + 1)) "$d/big/robots.txt"
    chmod -R a+rX "$d"
}

# Succeeds once a TLS handshake with the expected CA completes on 127.0.0.1:<port>.
handshake_ok() { # <port> <ca file>
    timeout 3 openssl s_client -connect "127.0.0.1:$1" -servername localhost -CAfile "$2" \
        -verify_return_error </dev/null >/dev/null 2>&1
}

start_server() {
    stop_server
    rm -rf "$work/docroot" "$work/pki" "$work/run" "$work/logs" "$conf"
    mkdir -p "$work/pki" "$work/run" "$work/logs"
    chmod 700 "$work/pki"

    make_ca ca "Soramek Test CA" || die "cannot create the test CA"
    make_ca unknown-ca "Soramek Unknown CA" || die "cannot create the unknown CA"
    make_server_cert server ca || die "cannot create the server certificate"
    make_server_cert unknown-server unknown-ca || die "cannot create the unknown-CA certificate"
    cp "$work/pki/ca.pem" "$work/ca.pem"
    chmod 644 "$work/ca.pem"
    make_docs

    local user group
    if [[ $(id -u) -eq 0 ]]; then
        # Apache refuses to serve as root.
        user=www-data group=www-data
        runuser -u "$user" -- test -r "$work/docroot/robots.txt" ||
            die "user $user cannot read $work/docroot (check the permissions of its parents)"
    else
        user=$(id -un) group=$(id -gn)
    fi

    local hook
    for hook in "$extra"/*.sh; do
        [[ -f $hook ]] || continue
        SMK_APACHE_DOCROOT=$work/docroot SMK_APACHE_USER=$user SMK_APACHE_GROUP=$group \
            bash "$hook" "$work" "$port" || die "hook $hook failed"
    done

    sed -e "s|@WORKDIR@|$work|g" -e "s|@PORT@|$port|g" -e "s|@BAD_PORT@|$bad_port|g" \
        -e "s|@USER@|$user|g" -e "s|@GROUP@|$group|g" "$here/httpd.conf.in" >"$conf"
    local extra_conf
    for extra_conf in "$extra"/*.conf; do
        if [[ -f $extra_conf ]]; then
            echo "Include \"$extra_conf\"" >>"$conf"
        fi
    done

    local out
    if ! out=$(apache2 -f "$conf" -k start 2>&1); then
        echo "$out" >&2
        show_log
        die "apache2 -k start failed"
    fi

    local pid="" deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        [[ -z $pid && -f $pidfile ]] && pid=$(<"$pidfile")
        if [[ -n $pid ]] && ! is_our_apache "$pid"; then
            show_log
            die "apache exited during start-up"
        fi
        if [[ -n $pid ]] && handshake_ok "$port" "$work/ca.pem" &&
            handshake_ok "$bad_port" "$work/pki/unknown-ca.pem"; then
            echo "apache-fixture: serving https://localhost:$port and :$bad_port (pid $pid)"
            return 0
        fi
        sleep 0.1
    done
    show_log
    stop_server
    die "apache did not answer on ports $port and $bad_port within 10 s"
}

case $action in
start) start_server ;;
stop) stop_server ;;
esac
