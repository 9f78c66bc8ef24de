#!/usr/bin/env bash
# velquarin-drives as users meet it on this machine: the real mount table, the
# same serial number the window's lookup finds, JSON that parses, usage errors,
# a full disk, an unprivileged user, and (as root) no mount table at all.
# Usage: drives-tool-e2e.sh PROGRAM LOOKUP_PROBE PYTHON3 VERSION
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: drives-tool-e2e.sh PROGRAM LOOKUP_PROBE PYTHON3 VERSION}
probe=${2:?} python=${3:?} version=${4:?}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$here/../e2e/checks.sh"

# run NAME ARGS...: standard output, standard error and exit status to files.
run() {
    local name=$1
    shift
    local status=0
    "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" || status=$?
    echo "$status" >"$scratch/$name.status"
}
out() { cat "$scratch/$1.out"; }
err() { cat "$scratch/$1.err"; }
status() { cat "$scratch/$1.status"; }

run table "$program"
check "the table: status 0, nothing on standard error" equals "$(status table) $(err table)" "0 "
check "the table starts with its heading" grep -Eq '^DRIVE +KIND +SERIAL +HEX' <(out table | head -n 1)
check "the first drive is C" equals "$(out table | sed -n '2s/ .*//p')" "C"

# What the window shows in Text1 for C, as the lookup finds it.
run window "$probe"
window_c=$(out window | sed -n 's/^C=\([^ ]*\) D=.*/\1/p')
run single "$program" C
check "C alone is the window's text for C" equals "$(status single):$(out single)" "0:$window_c"
run lower "$program" c:
check "c: names C too" equals "$(out lower)" "$window_c"

run json "$program" --json
check "--json: status 0" equals "$(status json)" "0"
check "--json parses, with C first and its serial as the window's" equals \
    "$("$python" -c 'import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))["drives"]
print(d[0]["letter"], "" if d[0]["serial"] is None else d[0]["serial"])' "$scratch/json.out")" "C $window_c"

run all "$program" --all --json
check "--all --json parses, every drive with a serial" equals \
    "$("$python" -c 'import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))["drives"]
print(all(isinstance(x["serial"], int) for x in d) and len(d) > 0)' "$scratch/all.out")" "True"

run bogus "$program" --bogus
check "an unknown option: status 2, nothing on standard output" equals "$(status bogus):$(out bogus)" "2:"
check "an unknown option: the usage on standard error" equals "$(err bogus | sed -n 2p)" \
    "Usage: velquarin-drives [--all] [--json] [LETTER]"
run two "$program" C D
check "two letters: status 2" equals "$(status two)" "2"

run version "$program" --version
check "--version names the project's version" equals "$(status version):$(out version)" \
    "0:velquarin-drives (Velquarin 2000) $version"
run help "$program" --help
check "--help starts with the usage" equals "$(status help):$(out help | head -n 1)" \
    "0:Usage: velquarin-drives [--all] [--json] [LETTER]"

if [ -w /dev/full ]; then
    status=0
    "$program" >/dev/full 2>"$scratch/full.err" || status=$?
    check "a full disk is a failure, and says so" equals "$status:$(cat "$scratch/full.err")" \
        "1:velquarin-drives: cannot write to standard output"
fi

if [ "$(id -u)" -eq 0 ] && unshare -m --propagation private true 2>/dev/null; then
    run nobody setpriv --reuid=65534 --regid=65534 --clear-groups "$program" C
    check "an unprivileged user gets the same serial of C" equals "$(status nobody):$(out nobody)" "0:$window_c"

    run hidden "$here/../e2e/without-mount-table.sh" "$program"
    check "no mount table: status 1, the window's message box text, nothing else" equals \
        "$(status hidden):$(out hidden):$(err hidden)" "1::Error 2: No such file or directory"
    run hidden_single "$here/../e2e/without-mount-table.sh" "$program" C
    check "no mount table, one letter: the same failure" equals \
        "$(status hidden_single):$(err hidden_single)" "1:Error 2: No such file or directory"
else
    echo "skip unprivileged user and missing mount table: need root and mount namespaces"
fi

[ "$failures" -eq 0 ]
