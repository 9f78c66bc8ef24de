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
check "--all --json parses, every drive with a serial or its error" equals \
    "$("$python" -c 'import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))["drives"]
print(all(isinstance(x["serial"], int) != isinstance(x["error"], dict) for x in d) and len(d) > 0)' "$scratch/all.out")" "True"
run bundled "$program" -aj
check "-aj is --all --json" equals "$(status bundled):$(out bundled)" "$(status all):$(out all)"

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
        "1:velquarin-drives: cannot write to standard output: No space left on device"
fi

if [ "$(id -u)" -eq 0 ] && unshare -m --propagation private true 2>/dev/null; then
    run nobody setpriv --reuid=65534 --regid=65534 --clear-groups "$program" C
    check "an unprivileged user gets the same serial of C" equals "$(status nobody):$(out nobody)" "0:$window_c"

    run hidden "$here/../e2e/without-mount-table.sh" "$program"
    check "no mount table: status 1, the window's message box text and the file, nothing else" equals \
        "$(status hidden):$(out hidden):$(err hidden)" "1::Error 2: No such file or directory: /proc/self/mountinfo"
    run hidden_single "$here/../e2e/without-mount-table.sh" "$program" C
    check "no mount table, one letter: the same failure" equals \
        "$(status hidden_single):$(err hidden_single)" "1:Error 2: No such file or directory: /proc/self/mountinfo"

    # In a namespace of its own, as nobody: a volume under a folder only root
    # may enter, and two mount points whose names differ only by a backslash
    # ('x\xff', four characters, and 'x' with the byte 0xFF); each volume a
    # squashfs image of its own loop device.
    chmod 755 "$scratch"
    # A fourth, whose name holds a right-to-left override and wide characters.
    hidden_turn=$(printf 'w\344\270\255\346\226\207\342\200\256gpj')
    mkdir -p "$scratch/private/volume" "$scratch/x\\xff" "$scratch/x$(printf '\377')" "$scratch/$hidden_turn" "$scratch/image"
    chmod 700 "$scratch/private"
    PATH=$PATH:/sbin:/usr/sbin mksquashfs "$scratch/image" "$scratch/volume.squashfs" -quiet -noappend >/dev/null
    # One image file each: mount would share one loop device among them.
    for copy in 1 2 3 4; do cp "$scratch/volume.squashfs" "$scratch/volume$copy.squashfs"; done
    in_namespace() {
        unshare -m --propagation private sh -c 'copy=1
            for point in "$1/private/volume" "$1/x\\xff" "$1/x$(printf "\377")" "$1/$2"; do
                mount -o loop,ro "$1/volume$copy.squashfs" "$point" || exit 1
                copy=$((copy + 1))
            done
            shift 2
            exec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"' sh "$scratch" "$hidden_turn" "$@"
    }
    run unreachable in_namespace "$program" --all --json
    check "one volume nobody can reach: status 3, nothing on standard error" equals \
        "$(status unreachable):$(err unreachable)" "3:"
    check "... every drive is listed, that one with its error" equals "$("$python" -c 'import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))["drives"]
failed = [x for x in d if x["error"]]
print(len(failed), failed[0]["error"], failed[0]["serial"], all(isinstance(x["serial"], int) for x in d if x not in failed))
' "$scratch/unreachable.out")" "1 {'number': 13, 'text': 'Permission denied', 'file': '$scratch/private/volume'} None True"
    run unreachable_table in_namespace "$program" --all
    check "... and in the table, its error in its serial cell" grep -Eq \
        "^[D-Z] +removable +Error 13: Permission denied: $scratch/private/volume +squashfs +/dev/loop[0-9]+ +$scratch/private/volume\$" \
        "$scratch/unreachable_table.out"
    run unreachable_d in_namespace "$program" "$(grep private/volume "$scratch/unreachable_table.out" | cut -c1)" --all
    check "... which alone fails as the window would" equals \
        "$(status unreachable_d):$(err unreachable_d)" "1:Error 13: Permission denied: $scratch/private/volume"
    run unreachable_dj in_namespace "$program" -aj "$(grep private/volume "$scratch/unreachable_table.out" | cut -c1)"
    check "... in JSON too" equals "$(status unreachable_dj):$(out unreachable_dj):$(err unreachable_dj)" \
        "1::Error 13: Permission denied: $scratch/private/volume"

    # Both ways back to a mount point's bytes that the manual gives.
    run points in_namespace "$program" --json
    run points_table in_namespace "$program"
    check "two mount points that differ by a backslash print apart, and each gives its bytes back" equals \
        "$("$python" -c 'import json, re, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))["drives"]
points = sorted(x["mountPoint"] for x in d if x["mountPoint"].startswith(sys.argv[2] + "/x"))
unescape = lambda text: re.sub(rb"\\(\\|x([0-9a-f]{2}))", lambda m: bytes.fromhex(m[2].decode()) if m[2] else b"\\", text.encode())
print(len(set(points)), *[unescape(p)[len(sys.argv[2]):] for p in points])' "$scratch/points.out" "$scratch")" \
        "2 b'/x\\\\xff' b'/x\\xff'"
    hex() { od -An -tx1 | tr -d ' \n'; echo; }
    cells=$(grep -E " $scratch/x" "$scratch/points_table.out" | awk '{ print $NF }' || true)
    check "... in the table too, with printf's %b" equals \
        "$(while read -r cell; do env printf '%b' "$cell" | hex; done <<<"$cells" | sort)" \
        "$(for point in "$scratch/x$(printf '\377')" "$scratch/x\\xff"; do printf '%s' "$point" | hex; done | sort)"

    # Whatever the locale: the override is escaped, so the terminal shows the
    # name in order, and printf's %b gives its bytes back.
    # The locale goes before the namespace is entered: nobody may not be able
    # to reach the program through a folder of root's, as env would need to.
    (
        unset LANG LANGUAGE LC_ALL LC_CTYPE
        run turned in_namespace "$program"
    )
    turned_cell=$(grep -F "gpj" "$scratch/turned.out" | awk '{ print $NF }' || true)
    check "a mount point with a right-to-left override, LANG unset: escaped in its cell" equals \
        "$turned_cell" "$scratch/w$(printf '\344\270\255\346\226\207')\\xe2\\x80\\xaegpj"
    check "... and printf's %b gives its bytes back" equals \
        "$(env printf '%b' "$turned_cell" | hex)" "$(printf '%s' "$scratch/$hidden_turn" | hex)"
else
    echo "skip unprivileged user and missing mount table: need root and mount namespaces"
fi

[ "$failures" -eq 0 ]
