#!/usr/bin/env bash
# A test program run with a filter that matches no test must fail, and say so.
# Usage: expect-no-test-ran.sh COMMAND [ARG...]   (wine-run.sh PROGRAM --gtest_filter=...)
set -uo pipefail
# A file, not a pipe: Wine's background processes would hold a pipe open.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" >"$output" 2>&1
status=$?
cat "$output"
if [ "$status" -eq 0 ]; then
    echo "expect-no-test-ran: a run of no test passed" >&2
    exit 1
fi
grep -q 'No test ran' "$output" || { echo "expect-no-test-ran: it failed for another reason" >&2; exit 1; }
