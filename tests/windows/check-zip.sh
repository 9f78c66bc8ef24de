#!/usr/bin/env bash
# The download for Windows users, as they meet it: `cpack -G ZIP` in the
# build folder makes Velquarin-VERSION-win32.zip holding one folder with the
# stripped programs (the window's and velquarin-drives.exe with its manual), a
# readme and the licence (Windows line ends), and the program unzipped from it
# runs and shows the serials.
# Usage: check-zip.sh OBJDUMP BUILD_FOLDER VERSION LICENSE WINE_RUN EXE_TEST
#   (EXE_TEST is velquarin_exe_tests.exe, run by WINE_RUN on the unzipped program)
set -euo pipefail
objdump=$1 build=$2 version=$3 licence=$4 wine_run=$5 exe_test=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/velquarin-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$(dirname "$0")/../e2e/checks.sh"

(cd "$build" && cpack -G ZIP -B "$work/package") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
folder=Velquarin-$version-win32
zip=$work/package/$folder.zip
[ -f "$zip" ] || { ls "$work/package" >&2; fail "no $folder.zip"; exit 1; }

members=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
expected=$(printf '%s\n' "$folder/LICENSE.txt" "$folder/README.txt" "$folder/Velquarin.exe" \
    "$folder/velquarin-drives.exe" "$folder/velquarin-drives.txt")
[ "$members" = "$expected" ] || fail "the zip holds:"$'\n'"$members"$'\n'"not:"$'\n'"$expected"

python3 -m zipfile -e "$zip" "$work/unzipped"
unzipped=$work/unzipped/$folder
exe=$unzipped/Velquarin.exe
for program in Velquarin.exe velquarin-drives.exe; do
    "$objdump" -t "$unzipped/$program" | grep -q 'no symbols' || fail "$program keeps its symbols"
    ! "$objdump" -h "$unzipped/$program" | grep -q '\.debug' || fail "$program keeps debug information"
done
for text in README.txt LICENSE.txt velquarin-drives.txt; do
    [ "$(grep -c $'\r$' "$unzipped/$text")" -eq "$(wc -l <"$unzipped/$text")" ] || fail "$text has lines without CRLF"
done
cmp -s <(tr -d '\r' <"$unzipped/LICENSE.txt") "$licence" || fail "LICENSE.txt is not the licence"
grep -q "Windows XP with Service Pack 3" "$unzipped/README.txt" || fail "the readme names no Windows versions"

"$wine_run" "$exe_test" "$exe" --gtest_filter=ExeWithDrives.* || fail "the unzipped program did not show the serials"
exit $((failures > 0))
