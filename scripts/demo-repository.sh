#!/usr/bin/env bash
# The demo's update repository: a private Apache (tests/support/apache) serving over HTTPS, as
# "localhost", the Subversion repository /repos/smk/ of scripts/demo/apache/repository.sh and
# the robots file of the internet check, with a demo CA made afresh on every start.
#
#   demo-repository.sh start <demo folder> <port> <folder of the built programs>
#   demo-repository.sh stop <demo folder> <port>
#
# It works in <demo folder>/repository; the CA that clients must trust is ca.pem there. Like the
# test fixture, it also answers on <port>+1 with a certificate from a CA that nobody trusts.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fixture=$root/tests/support/apache/apache-fixture.sh

case ${1:-}/$# in
start/4)
    SMK_DEMO_PROGRAMS=$(cd "$4" && pwd) \
        bash "$fixture" start "$2/repository" "$3" "$root/scripts/demo/apache"
    ;;
stop/3) bash "$fixture" stop "$2/repository" "$3" ;;
*)
    echo "usage: $0 start <demo folder> <port> <programs folder> | stop <demo folder> <port>" >&2
    exit 2
    ;;
esac
