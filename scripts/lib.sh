# shellcheck shell=bash
# Functions that the setup, demo and benchmark scripts source.

# Runs a command that needs root (the package manager): as it is for root, through sudo for a user.
as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# Prints the first loopback port from <first> that is free, with <count> (default 1) free ports
# from there.
free_port() { # <first> [<count>]
    local port=$1 i
    for ((;; port++)); do
        for ((i = 0; i < ${2:-1}; i++)); do
            (exec 3<>"/dev/tcp/127.0.0.1/$((port + i))") 2>/dev/null && continue 2
        done
        echo "$port"
        return
    done
}

# Starts Xvfb with a screen of <geometry> (default 1280x800x24), its messages to <log>. It takes a
# free display itself and names it once it serves it (-displayfd). Sets `display` (its number)
# and `xvfb` (its process) for the caller.
start_xvfb() { # <log> [<geometry>]
    local number i
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${2:-1280x800x24}" -nolisten tcp 3>"$number" >"$1" 2>&1 &
    xvfb=$!
    for ((i = 0; i < 100; i++)); do
        # Whole once its line has ended.
        # shellcheck disable=SC2034 # the caller's
        if read -r display <"$number"; then
            rm -f "$number"
            return 0
        fi
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number"
    echo "Xvfb did not start" >&2
    cat "$1" >&2
    return 1
}

# Runs "$@" once and prints its wall time in milliseconds; fails, saying so, when it fails.
timed() { # <command>...
    local start end
    start=$EPOCHREALTIME
    "$@" || { echo "bench: $* failed with $?" >&2; return 1; }
    end=$EPOCHREALTIME
    echo $(((${end/./} - ${start/./}) / 1000))
}
