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

# Starts Xvfb on the first free display from <first>, its messages to <log>. Sets `display` (its
# number) and `xvfb` (its process) for the caller.
start_xvfb() { # <first> <log>
    display=$1
    while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$2" 2>&1 &
    xvfb=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -e /tmp/.X11-unix/X$display ]] && return 0
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start on :$display" >&2
    cat "$2" >&2
    return 1
}

# Builds linux-bridge.exe (tests/support/LinuxBridgeMain.cpp) at <path> when it is older than its
# source: the Windows program through which Windows programs run Linux ones under Wine.
build_linux_bridge() { # <path>
    local source
    source=$(dirname "${BASH_SOURCE[0]}")/../tests/support/LinuxBridgeMain.cpp
    [[ $1 -nt $source ]] && return 0
    x86_64-w64-mingw32-g++-posix -O2 -std=c++17 -Wall -Wextra -Wshadow -Wnon-virtual-dtor \
        -Woverloaded-virtual -Wold-style-cast -Wcast-qual -pedantic -DUNICODE -D_UNICODE \
        -DWIN32_LEAN_AND_MEAN -DNOMINMAX -municode -static -s -o "$1" "$source"
}

# Runs "$@" once and prints its wall time in milliseconds; fails, saying so, when it fails.
timed() { # <command>...
    local start end
    start=$EPOCHREALTIME
    "$@" || { echo "bench: $* failed with $?" >&2; return 1; }
    end=$EPOCHREALTIME
    echo $(((${end/./} - ${start/./}) / 1000))
}
