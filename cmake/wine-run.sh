#!/usr/bin/env bash
# Runs a Windows program under Wine for the cross build: the Wine prefix,
# the DLL search path and the quiet Wine debug channels come from the
# environment that scripts/test-windows.sh sets (VT_WINEPREFIX, VT_WINEPATH).
#
#   wine-run.sh PROGRAM ARGS...
#   wine-run.sh --desktop=NAME PROGRAM ARGS...
#
# With --desktop the program runs in a Wine virtual desktop of its own
# (1024 x 768), so that its windows take activation and keys only from each
# other, never from a program running beside it in another desktop. Wine's
# explorer, which owns the desktop, always ends with 0: the program's own
# exit code comes back through a file that cmd writes once it has ended.
set -euo pipefail
# Without the address space's randomization, as scripts/test-windows.sh
# runs it (the reason is there), also when started by hand.
if (((0x$(cat /proc/self/personality) & 0x0040000) == 0)); then
  exec setarch "$(uname -m)" --addr-no-randomize "$BASH" "$0" "$@"
fi
export WINEPREFIX=${VT_WINEPREFIX:?VT_WINEPREFIX is not set: run through scripts/test-windows.sh}
export WINEPATH=${VT_WINEPATH:-}
# Quiet, but for the loader's errors: a missing DLL says which.
export WINEDEBUG=${WINEDEBUG:--all,err+module}
# No debugger: a crash ends the program with its code at once, instead of
# a crash dialog that waits, unseen, for a click.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winedbg.exe=d"

if [[ ${1:-} != --desktop=* ]]; then
  # Not exec: a program that ends with a failure says so, with its code,
  # even when it printed nothing.
  status=0
  wine "$@" || status=$?
  if ((status != 0)); then
    echo "wine-run.sh: $1 ended with exit code $status" >&2
  fi
  exit "$status"
fi
desktop=${1#--desktop=}
shift
# Wine's Z: drive is the Unix root.
windows_path() {
  local p
  p=$(realpath -m "$1")
  printf 'Z:%s' "${p//\//\\}"
}
code=$(mktemp)
trap 'rm -f "$code"' EXIT
# Each word goes to cmd as it is, so none may hold a space or a character
# that cmd reads itself.
words=("$(windows_path "$1")" "${@:2}")
for w in "${words[@]}" "$code"; do
  if [[ $w == *[[:space:]\"%\!^\&\|\<\>\(\)]* ]]; then
    echo "wine-run.sh: cmd cannot pass this on unchanged: $w" >&2
    exit 2
  fi
done
wine explorer "/desktop=$desktop,1024x768" cmd /v:on /c "${words[@]}" \
  '&' echo '!errorlevel!>'"$(windows_path "$code")"
status=$(tr -dc '0-9-' <"$code")
if [[ -z $status ]]; then
  echo "wine-run.sh: $1 left no exit code: it never ran, or it was killed" >&2
  exit 1
fi
# Windows exit codes are 32 bits (a crash reads as a negative number); the
# shell keeps the low 8, which must not read as success.
if ((status != 0)); then
  echo "wine-run.sh: $1 ended with exit code $status" >&2
  exit $(((status & 255) == 0 ? 1 : status & 255))
fi
