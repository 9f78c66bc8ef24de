#!/usr/bin/env bash
# velquarin-drives.exe under Wine as a user runs it from cmd: in one prefix
# prepared by wine-run.sh (see VELQUARIN_WINE_SETUP), a batch file runs the
# program with each command line, its output and exit status going to files
# that are checked here afterwards.
# Usage: drives-exe.sh WINE_RUN PYTHON3 VERSION velquarin-drives.exe drives|no-scripting-runtime
set -euo pipefail

wine_run=${1:?} python=${2:?} version=${3:?} exe=${4:?} mode=${5:?}
: "${VELQUARIN_WINE_PREFIX:?}"
runs=$VELQUARIN_WINE_PREFIX.runs
rm -rf "$runs"
mkdir -p "$runs"

windows_path() { printf 'Z:%s' "$(readlink -f "$1" | tr / "\\\\")"; }
batch=$runs/runs.bat
printf '@echo off\r\n' >"$batch"
# case NAME ARG...: one run of the program in the batch file.
case_of() {
    local name=$1 folder
    shift
    folder=$(windows_path "$runs")
    printf '"%s" %s >"%s\\%s.out" 2>"%s\\%s.err"\r\n' "$(windows_path "$exe")" "$*" "$folder" "$name" "$folder" "$name" >>"$batch"
    # The space keeps cmd from reading "0>" as a redirection of handle 0.
    printf 'echo %%ERRORLEVEL%% >"%s\\%s.status"\r\n' "$folder" "$name" >>"$batch"
}

# shellcheck source=SCRIPTDIR/../../e2e/checks.sh
. "$(dirname "$0")/../../e2e/checks.sh"
# Console output ends its lines with CR LF; Wine adds notes of its own to
# standard error, each starting with "wine:".
out() { tr -d '\r' <"$runs/$1.out"; }
err() { tr -d '\r' <"$runs/$1.err" | grep -v '^wine:' || true; }
status() { tr -d '\r ' <"$runs/$1.status" 2>/dev/null || echo "(not run)"; }
line_of() { out "$1" | grep "^$2 " || true; }
usage="Usage: velquarin-drives [--all] [--json] [LETTER]"

case $mode in
drives)
    case_of table
    case_of all --all
    case_of json --json
    case_of c C
    case_of d d:
    case_of e E
    case_of e_all --all E
    case_of missing Q
    case_of bogus --bogus
    case_of version --version
    "$wine_run" cmd /c "$(windows_path "$batch")"

    check "table: status 0, nothing on standard error" equals "$(status table):$(err table)" "0:"
    check "table: heading" equals "$(out table | head -n 1)" "DRIVE  KIND     SERIAL       HEX"
    check "table: fixed C" equals "$(line_of table C)" "C      fixed    305441741    1234-ABCD"
    check "table: fixed D, negative at 2^31 and above" equals "$(line_of table D)" "D      fixed    -1985229329  89AB-CDEF"
    check "table: optical E, its serial not asked for" equals "$(line_of table E)" "E      optical"
    check "table: Wine's Z, fixed" grep -Eq '^Z +fixed +-?[0-9]+ +[0-9A-F]{4}-[0-9A-F]{4}$' <(line_of table Z)
    check "--all: E's serial too" equals "$(status all):$(line_of all E)" "0:E      optical  48879        0000-BEEF"

    check "--json: status 0" equals "$(status json)" "0"
    check "--json parses and holds C, D and E" equals "$("$python" -c 'import json, sys
drives = {d["letter"]: d for d in json.load(open(sys.argv[1], encoding="utf-8"))["drives"]}
for letter in "CDE":
    d = drives[letter]
    print(letter, d["kind"], d["driveType"], d["serial"], d["serialHex"])' "$runs/json.out")" \
        "C fixed 2 305441741 1234-ABCD
D fixed 2 -1985229329 89AB-CDEF
E optical 4 None None"

    check "C alone: the window's Text1" equals "$(status c):$(out c)" "0:305441741"
    check "d: alone: the window's Text2" equals "$(status d):$(out d)" "0:-1985229329"
    check "optical E alone: an empty line" equals "$(status e):$(out e | od -An -c | tr -s ' ')" "0: \n"
    check "--all E: its serial" equals "$(out e_all)" "48879"
    check "missing Q: an empty line, no failure" equals "$(status missing):$(out missing):$(err missing)" "0::"
    check "--bogus: status 2, the usage on standard error only" equals \
        "$(status bogus):$(out bogus):$(err bogus | sed -n 2p)" "2::$usage"
    check "--version" equals "$(out version)" "velquarin-drives (Velquarin 2000) $version"
    ;;
no-scripting-runtime)
    case_of table
    case_of c C
    case_of help --help
    "$wine_run" cmd /c "$(windows_path "$batch")"

    check "no scripting runtime: status 1, the window's message box text" equals \
        "$(status table):$(out table):$(err table)" "1::Error 0x80070005: Access denied."
    check "no scripting runtime, one letter: the same" equals \
        "$(status c):$(out c):$(err c)" "1::Error 0x80070005: Access denied."
    check "--help needs no service" equals "$(status help):$(out help | head -n 1)" "0:$usage"
    ;;
*)
    echo "drives-exe: unknown mode '$mode'" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ]
