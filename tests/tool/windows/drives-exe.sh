#!/usr/bin/env bash
# velquarin-drives.exe under Wine as a user runs it from cmd: in one prefix
# prepared by wine-run.sh (see VELQUARIN_WINE_SETUP), a batch file runs the
# program with each command line, its output and exit status going to files
# that are checked here afterwards.
# Usage: drives-exe.sh WINE_RUN PYTHON3 VERSION velquarin-drives.exe
#        drives|unreadable-drive|no-scripting-runtime|unicode-arguments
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

# Runs the batch file; the runs' statuses are in their files, whatever the
# last one was.
run_batch() {
    printf 'exit /b 0\r\n' >>"$batch"
    "$wine_run" cmd /c "$(windows_path "$batch")"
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

# The examples of the manual beside the program: the lines after the one that
# is exactly $1, up to a blank line, without their indent.
manual=$(dirname "$exe")/velquarin-drives.txt
example() {
    tr -d '\r' <"$manual" | first=$1 awk '
        found && /^$/ { exit }
        found { sub(/^        /, ""); print }
        $0 == ENVIRON["first"] { found = 1 }'
}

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
    case_of json_e --json E
    case_of all_json --all --json
    case_of bundled -aj
    case_of help_windows "/?"
    # The manual's batch file example, run as it stands from the program's
    # folder.
    {
        printf 'pushd "%s"\r\n' "$(windows_path "$(dirname "$exe")")"
        example "        @rem drive D into SERIAL" | sed 's/$/\r/'
        printf 'echo [%%SERIAL%%]>"%s\\batch_example.out"\r\npopd\r\n' "$(windows_path "$runs")"
    } >>"$batch"
    run_batch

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

    check "manual: its table is the program's for the same drives" equals \
        "$(example '        C:\Velquarin>velquarin-drives')" "$(out table | grep -v '^Z ')"
    check "manual: C alone as the program prints it" equals \
        "$(example '        C:\Velquarin>velquarin-drives C')" "$(out c)"
    check "manual: its JSON for E is the program's" equals "$("$python" -c 'import json, sys
print(json.loads(sys.argv[1]) == json.load(open(sys.argv[2], encoding="utf-8")))' \
        "$(example '        C:\Velquarin>velquarin-drives --json E')" "$runs/json_e.out")" "True"
    check "manual: its batch file example sets SERIAL to D's number" equals \
        "$(out batch_example)" "[-1985229329]"
    check "-aj: --all and --json bundled" equals "$(status bundled):$(out bundled)" "0:$(out all_json)"
    check "/?: the help, status 0" equals "$(status help_windows):$(out help_windows | head -n 1):$(err help_windows)" \
        "0:$usage:"
    ;;
unreadable-drive)
    case_of table
    case_of json --json
    case_of f F
    case_of f_json -aj F
    run_batch

    check "a drive whose serial number fails: status 3, every drive listed" equals \
        "$(status table):$(out table | sed 1d | cut -c1 | tr -d '\n')" "3:CFZ"
    check "... C as ever" equals "$(line_of table C)" "C      fixed  305441741                       1234-ABCD"
    check "... F with its error in its serial cell" equals "$(line_of table F)" "F      fixed  Error 0x80004005: Call failed."
    check "... and in JSON" equals "$("$python" -c 'import json, sys
drives = {d["letter"]: d for d in json.load(open(sys.argv[1], encoding="utf-8"))["drives"]}
print(drives["C"]["serial"], drives["C"]["error"], drives["F"]["serial"], drives["F"]["error"])' "$runs/json.out")" \
        "305441741 None None {'number': 2147500037, 'text': 'Call failed.', 'file': None}"
    check "F alone fails as the window would" equals "$(status f):$(out f):$(err f)" "1::Error 0x80004005: Call failed."
    check "... in JSON too" equals "$(status f_json):$(out f_json):$(err f_json)" "1::Error 0x80004005: Call failed."
    ;;
no-scripting-runtime)
    case_of table
    case_of c C
    case_of help --help
    run_batch

    check "no scripting runtime: status 1, the window's message box text" equals \
        "$(status table):$(out table):$(err table)" "1::Error 0x80070005: Access denied."
    check "no scripting runtime, one letter: the same" equals \
        "$(status c):$(out c):$(err c)" "1::Error 0x80070005: Access denied."
    check "--help needs no service" equals "$(status help):$(out help | head -n 1)" "0:$usage"
    ;;
unicode-arguments)
    # Characters the ANSI code page lacks, which it would turn into look-alikes
    # of a letter, a colon or an option ("Ｃ" as "C"): the command line reaches
    # cmd in UTF-16 (Wine takes its own arguments as UTF-8 here), and cmd's
    # delayed expansion (!ERRORLEVEL!) gives each run's status on one line.
    names=(fullwidth_c c_circumflex fullwidth_d fullwidth_json fraction_slash_help e_acute)
    arguments=('Ｃ' 'ĉ' 'Ｄ:' '－－json' '⁄?' 'é')
    folder=$(windows_path "$runs")
    line=""
    for index in "${!names[@]}"; do
        name=${names[$index]}
        line+="$(windows_path "$exe") ${arguments[$index]} >$folder\\$name.out 2>$folder\\$name.err & "
        line+="echo !ERRORLEVEL! >$folder\\$name.status & "
    done
    LC_ALL=C.UTF-8 "$wine_run" cmd /v:on /c "${line}exit /b 0"

    for index in "${!names[@]}"; do
        name=${names[$index]}
        check "${arguments[$index]}: a usage error, the argument echoed in UTF-8" equals \
            "$(status "$name"):$(out "$name"):$(err "$name" | sed -n 1p)" \
            "2::velquarin-drives: '${arguments[$index]}' is not a drive letter"
    done
    ;;
*)
    echo "drives-exe: unknown mode '$mode'" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ]
