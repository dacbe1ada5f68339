#!/usr/bin/env bash
# Runs a Windows program under Wine for the cross build: the Wine prefix,
# the DLL search path and the quiet Wine debug channels come from the
# environment that scripts/test-windows.sh sets (VT_WINEPREFIX, VT_WINEPATH).
set -euo pipefail
export WINEPREFIX=${VT_WINEPREFIX:?VT_WINEPREFIX is not set: run through scripts/test-windows.sh}
export WINEPATH=${VT_WINEPATH:-}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
