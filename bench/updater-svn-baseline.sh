#!/usr/bin/env bash
# The baseline of the updater's benchmark: the svn commands of the updater's run over its working
# copies, run directly. The password comes on standard input and goes to each command the same way.
#
#   updater-svn-baseline.sh <svn> <config-dir> <user> <folder>... < password
#
# Exit code: that of the last failing command, as the updater's.
set -uo pipefail
svn=$1 config=$2 user=$3
shift 3
IFS= read -r password
result=0
for folder; do
    for command in cleanup "revert --depth immediates" update; do
        # shellcheck disable=SC2086 # the subcommand's words
        printf '%s' "$password" | "$svn" $command --username "$user" --password-from-stdin \
            --no-auth-cache --non-interactive --config-dir "$config" -q "$folder"
        code=$?
        ((code == 0)) || result=$code
    done
done
exit "$result"
