# shellcheck shell=bash
# Functions that the scripts running our Windows programs under Wine source (with those of
# scripts/lib.sh): the Wine environment, Windows paths, linux-bridge.exe and the "MariaDB" service
# behind it.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# Exports the environment of the programs under Wine in the prefix <prefix>: 64-bit, a Japanese
# locale (code page 932, locale 1041), none of Wine's own messages, and no Gecko or Mono
# installers (nothing here needs them, and they would ask).
wine_env() { # <prefix>
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    export WINEDLLOVERRIDES="mscoree=;mshtml="
}

# Prints the Windows path of the Linux path <path> as Wine maps it: drive C is the prefix's
# drive_c, drive Z: the Linux root.
windows_path() { # <path>
    local path=$1 drive_c=${WINEPREFIX:-}/drive_c
    if [[ -n ${WINEPREFIX:-} && $path == "$drive_c"/* ]]; then
        path=C:${path#"$drive_c"}
    else
        path=Z:$path
    fi
    printf '%s' "${path//\//\\}"
}

# Builds linux-bridge.exe (tests/support/LinuxBridgeMain.cpp, the CMake target smk_linux_bridge)
# in the Windows build tree <build> and prints its path.
linux_bridge() { # <build>
    cmake --build "$1" --target smk_linux_bridge >&2
    echo "$1/linux-bridge.exe"
}

# Makes <path.exe> a Windows program standing in for a Linux one: a copy of <bridge> with its
# command beside it, one argument a line.
bridge_to() { # <bridge> <path.exe> <command line>...
    mkdir -p "$(dirname "$2")"
    cp "$1" "$2"
    printf '%s\n' "${@:3}" >"$2.bridge"
}

# Prints the folder of the prefix's MariaDB server where the programs look for it: on 64-bit
# Windows that of the 32-bit programs, "Program Files (x86)".
mariadb_server_folder() {
    local drive_c=$WINEPREFIX/drive_c
    if [[ -d "$drive_c/Program Files (x86)" ]]; then
        echo "$drive_c/Program Files (x86)/MariaDB 10.4"
    else
        echo "$drive_c/Program Files/MariaDB 10.4"
    fi
}

# Registers the "MariaDB" service as on a workstation, stopped: bin\mysqld.exe of the server
# folder runs Linux mariadbd through <bridge> on the folder's data\my.ini, with <argument>... after
# it. A service of that name registered before goes first.
mariadb_service_install() { # <bridge> [<argument>...]
    local server folder
    server=$(mariadb_server_folder)
    folder=$(windows_path "$server")
    bridge_to "$1" "$server/bin/mysqld.exe" service /usr/sbin/mariadbd '%*' "${@:2}"
    wine sc delete MariaDB >/dev/null 2>&1 || true
    # Its name last, as Windows hands it to a server; the bridge keeps it from mariadbd.
    wine sc create MariaDB \
        binPath= "\"$folder\\bin\\mysqld.exe\" \"--defaults-file=$folder\\data\\my.ini\" MariaDB" \
        >/dev/null
}

# Prints the state of the "MariaDB" service (RUNNING, STOPPED, ...), nothing when there is none.
mariadb_service_state() {
    wine sc query MariaDB 2>/dev/null | tr -d '\r' | sed -n 's/^ *STATE *: *[0-9]* *\([A-Z_]*\).*/\1/p'
}

# Waits until the "MariaDB" service is in <state>, 30 s at most.
mariadb_service_wait() { # <state>
    local i
    for ((i = 0; i < 300; i++)); do
        [[ $(mariadb_service_state) == "$1" ]] && return 0
        sleep 0.1
    done
    echo "The MariaDB service is $(mariadb_service_state), not $1" >&2
    return 1
}

# Starts the "MariaDB" service and waits until it runs: the bridge says so once the server is ready.
mariadb_service_start() {
    wine sc start MariaDB >/dev/null && mariadb_service_wait RUNNING
}

# Stops the "MariaDB" service, when it runs, and waits until it has: its server ends with it, and
# ending Wine first would kill the server uncleanly.
mariadb_service_stop() {
    if wine sc stop MariaDB >/dev/null 2>&1; then
        mariadb_service_wait STOPPED
    fi
}
