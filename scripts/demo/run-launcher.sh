#!/usr/bin/env bash
# Runs the launcher on the current display, saves a screenshot of its window a few seconds
# after start, and waits until the launcher ends.
#
#   run-launcher.sh <launcher> <screenshot tool> <file.png>
set -uo pipefail
"$1" &
launcher=$!
if "$2" "$3" 5; then
    echo "Screenshot of the launcher's window, 5 s after it was shown: $3"
else
    echo "No screenshot was taken (see the message above)." >&2
fi
echo "The launcher runs until its window is closed."
wait "$launcher"
