#!/usr/bin/env bash
# Checks that the program is hardened as Debian builds packages: every
# compile with the strong stack protector, fortified libc calls and
# position-independent code, and the program a position-independent
# executable whose relocations are read-only and bound at start.
# Usage: check-hardening.sh PROGRAM COMPILE_COMMANDS_JSON
set -euo pipefail

usage="usage: check-hardening.sh PROGRAM COMPILE_COMMANDS_JSON"
program=${1:?$usage}
compile_commands=${2:?$usage}
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$(dirname "$0")/../e2e/checks.sh"

# Fortification shows in the compile commands: which libc calls stay checked
# in a binary (__*_chk) depends on what the compiler proves of their bounds,
# and velquarin-drives keeps none.
commands=$(grep '"command":' "$compile_commands")
[ -n "$commands" ] || fail "no compile commands in $compile_commands"
for flag in -fstack-protector-strong '-D_FORTIFY_SOURCE=[23]' '-f(PIE|PIC)' -Werror=format-security; do
    missing=$(grep -Ev -- " $flag( |\")" <<<"$commands" | grep -Eo ' -c [^ "]+' | cut -c5- || true)
    [ -z "$missing" ] || fail "$(wc -l <<<"$missing") files compiled without $flag, as $(head -n 1 <<<"$missing")"
done

header=$(readelf --file-header "$program")
segments=$(readelf --program-headers --wide "$program")
dynamic=$(readelf --dynamic "$program")
imports=$(readelf --dyn-syms --wide "$program" | awk '$7 == "UND" { print $8 }')
grep -Eq 'Type: +DYN' <<<"$header" || fail "not position-independent (ELF type is not DYN)"
grep -Eq 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || fail "no PIE flag"
grep -q 'GNU_RELRO' <<<"$segments" || fail "no RELRO segment"
grep -Eq '\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" || fail "not bound at start (no BIND_NOW)"
grep -q '^__stack_chk_fail@' <<<"$imports" || fail "no stack protector (__stack_chk_fail is not called)"

[ "$failures" -eq 0 ] && echo "$(basename "$program") is hardened"
exit $((failures > 0))
