#!/usr/bin/env bash
# The optional signing step as a vendor uses it, with a throwaway self-signed
# certificate made for this run (its key encrypted, its password in a file):
# with the environment naming them, `cmake --install` and `cpack` sign both
# programs, osslsigncode verifies each signature against that certificate
# and finds a changed byte, the log shows neither the key nor its password,
# and the signed programs still run. Without that environment the installed
# programs are the built ones, byte for byte; half of it (a certificate
# without its key) fails the install.
# Usage: check-signing.sh BUILD_FOLDER VERSION WINE_RUN
set -euo pipefail
build=$1 version=$2 wine_run=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/velquarin-signing.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=SCRIPTDIR/../e2e/checks.sh
. "$(dirname "$0")/../e2e/checks.sh"
programs=(Velquarin.exe velquarin-drives.exe)
unset VELQUARIN_SIGNING_CERTIFICATE VELQUARIN_SIGNING_KEY VELQUARIN_SIGNING_PASSWORD_FILE \
    VELQUARIN_SIGNING_TIMESTAMP_URL

password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
printf '%s\n' "$password" >"$work/password"
openssl req -x509 -newkey rsa:2048 -days 1 -subj "/CN=Velquarin signing test" \
    -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -passout "file:$work/password" \
    -out "$work/certificate.pem" >"$work/openssl.log" 2>&1 || { cat "$work/openssl.log" >&2; exit 1; }
signing=(VELQUARIN_SIGNING_CERTIFICATE="$work/certificate.pem" VELQUARIN_SIGNING_KEY="$work/key.pem"
    VELQUARIN_SIGNING_PASSWORD_FILE="$work/password")

# verified PROGRAM: osslsigncode accepts its signature, by the test's signer.
verified() {
    osslsigncode verify -CAfile "$work/certificate.pem" -in "$1" >"$work/verify.log" 2>&1 \
        && grep -q 'Signature verification: ok' "$work/verify.log" \
        && grep -q 'Subject: /CN=Velquarin signing test' "$work/verify.log"
}
built() { find "$build/src" -name "$1" -type f; }

cmake --install "$build" --prefix "$work/unsigned" >"$work/unsigned.log" 2>&1
for program in "${programs[@]}"; do
    check "unsigned: $program is the built one, byte for byte" cmp "$(built "$program")" "$work/unsigned/$program"
done

status=0
env "${signing[@]}" cmake --install "$build" --prefix "$work/signed" >"$work/signed.log" 2>&1 || status=$?
check "signed: the install succeeds" equals "$status" 0
for program in "${programs[@]}"; do
    check "signed: $program's signature verifies" verified "$work/signed/$program"
done
cp "$work/signed/velquarin-drives.exe" "$work/changed.exe"
printf '\x90' | dd of="$work/changed.exe" bs=1 seek=4096 conv=notrunc 2>/dev/null
check "signed: a changed byte breaks the signature" eval '! verified "$work/changed.exe"'
check "signed: the log holds neither key nor password" eval \
    '! grep -qE "PRIVATE KEY|$password" "$work/signed.log"'
check "signed: velquarin-drives.exe still runs" equals \
    "$("$wine_run" "$work/signed/velquarin-drives.exe" --version 2>/dev/null | tr -d '\r')" \
    "velquarin-drives (Velquarin 2000) $version"

(cd "$build" && env "${signing[@]}" cpack -G ZIP -B "$work/package") >"$work/cpack.log" 2>&1 || cat "$work/cpack.log" >&2
python3 -m zipfile -e "$work/package/Velquarin-$version-win32.zip" "$work/unzipped" 2>/dev/null || true
for program in "${programs[@]}"; do
    check "zip: $program is signed" verified "$work/unzipped/Velquarin-$version-win32/$program"
done

status=0
env VELQUARIN_SIGNING_CERTIFICATE="$work/certificate.pem" cmake --install "$build" --prefix "$work/half" \
    >"$work/half.log" 2>&1 || status=$?
check "a certificate without its key fails the install" equals "$status" 1
check "a certificate without its key: the log says what is missing" grep -q VELQUARIN_SIGNING_KEY "$work/half.log"

[ "$failures" -eq 0 ]
