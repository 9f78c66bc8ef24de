#!/usr/bin/env bash
# Runs a Windows test program under Wine in a prefix of its own, cloned from the
# template prefix and prepared before the wineserver starts (Wine reads drive
# settings once per wineserver).
#
# Usage: wine-run.sh PROGRAM [ARG...]
# Environment:
#   VELQUARIN_WINE_TEMPLATE  the template prefix (wine-prefix.sh)
#   VELQUARIN_WINE_PREFIX    the prefix to make for this run (replaced if there)
#   VELQUARIN_WINE_SETUP     what to prepare, words separated by spaces:
#     drive:L           a fixed drive L backed by a folder of the prefix
#     serial:L:HEX      the volume serial number of drive L (as Wine reads it
#                       from .windows-serial in the drive's root)
#     cdrom:L           drive L is optical
#     unreadable:L      a fixed drive L whose device cannot be read (it is
#                       /proc/self/mem, which fails every read at its start),
#                       so that its serial number cannot be had
#     dpi:N             the screen's density in dots per inch
#     no-scrrun         the scripting runtime is disabled
set -euo pipefail

: "${VELQUARIN_WINE_TEMPLATE:?}" "${VELQUARIN_WINE_PREFIX:?}"
prefix=$VELQUARIN_WINE_PREFIX
[ -f "$VELQUARIN_WINE_TEMPLATE/system.reg" ] || { echo "wine-run: no template prefix" >&2; exit 1; }

# A server still running on an old prefix would outlive its removal.
if [ -d "$prefix" ]; then
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
# Hard links make the clone cheap; the registry is the one thing Wine writes
# back, so it gets copies of its own.
cp -al "$VELQUARIN_WINE_TEMPLATE" "$prefix"
for hive in system.reg user.reg userdef.reg; do
    cp --remove-destination "$VELQUARIN_WINE_TEMPLATE/$hive" "$prefix/$hive"
done

export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
# No crash debugger: a crashing test fails at once instead of waiting.
overrides="mscoree,mshtml=;winedbg.exe=d"
registry=$prefix/drive_c/velquarin-setup.reg
printf 'REGEDIT4\n\n' >"$registry"

drive_root() { readlink -f "$prefix/dosdevices/$1:"; }

for word in ${VELQUARIN_WINE_SETUP:-}; do
    IFS=: read -r what letter value <<<"$word"
    letter=${letter,,}
    case $what in
        drive)
            mkdir -p "$prefix/drive_$letter"
            ln -sfn "../drive_$letter" "$prefix/dosdevices/$letter:" ;;
        serial)
            printf '%s\n' "$value" >"$(drive_root "$letter")/.windows-serial" ;;
        unreadable)
            mkdir -p "$prefix/drive_$letter"
            ln -sfn "../drive_$letter" "$prefix/dosdevices/$letter:"
            ln -sfn /proc/self/mem "$prefix/dosdevices/$letter::" ;;
        cdrom)
            printf '[HKEY_LOCAL_MACHINE\\Software\\Wine\\Drives]\n"%s:"="cdrom"\n\n' "$letter" >>"$registry" ;;
        dpi)
            dword=$(printf '%08x' "$letter")
            printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%s\n\n' "$dword" >>"$registry"
            printf '[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]\n"LogPixels"=dword:%s\n\n' "$dword" >>"$registry" ;;
        no-scrrun)
            overrides="$overrides;scrrun=" ;;
        *)
            echo "wine-run: unknown setup '$word'" >&2; exit 2 ;;
    esac
done

log=$prefix.wine.log
# A process that is still exiting may start a new server: stop until none is left.
stop_wine() {
    for _ in 1 2 3 4 5; do
        wineserver -k 2>/dev/null || break
        wineserver -w 2>/dev/null || true
    done
}
trap stop_wine EXIT

if [ "$(wc -l <"$registry")" -gt 2 ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" wine reg import "C:\\velquarin-setup.reg" </dev/null >>"$log" 2>&1
    # Drive settings are read when the wineserver starts.
    stop_wine
fi

# The wineserver and Wine's services start here, away from the test's output.
wineserver -p </dev/null >>"$log" 2>&1
WINEDLLOVERRIDES=$overrides wine cmd /c exit </dev/null >>"$log" 2>&1

status=0
WINEDLLOVERRIDES=$overrides wine "$@" </dev/null || status=$?
exit "$status"
