#!/usr/bin/env bash
# What a Windows player gets, checked under Wine: the program's version
# block, the ZIP's files, and the installer installed silently, the
# installed game started from its shortcut's folder, and the uninstaller
# run silently, leaving the player's scores in place.
#   check-windows-install.sh BUILD_DIR INSTALLER.exe PACKAGE.zip
# WINEPREFIX and DISPLAY come from scripts/test-windows.sh.
set -euo pipefail
build=$1 installer=$2 zip=$3
: "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEDEBUG=-all LC_ALL=C.UTF-8
failures=0
check() { # check "what" command...: what the command printed shows if it fails
  local what=$1 said
  shift
  if said=$("$@" 2>&1); then echo "ok: $what"; else
    echo "FAILED: $what${said:+: $said}" >&2
    failures=$((failures + 1))
  fi
}
has() { grep -qF -- "$2" <<<"$1"; }
win() { wine "$@" 2>/dev/null | tr -d '\r'; }
# A registry key as text (reg prints non-Latin text as '?'; its export is UTF-16).
reg_text() {
  local file=$WINEPREFIX/drive_c/vt-reg.reg
  rm -f "$file"
  wine reg export "$1" 'C:\vt-reg.reg' /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16LE -t UTF-8 "$file" | tr -d '\r'
}
wait_gone() { # window id: true once it is no longer shown, waited for up to 20 s
  for _ in $(seq 200); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  return 1
}
wait_window() { # name -> window id, waited for up to 20 s
  for _ in $(seq 200); do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1)
    if [[ -n $id ]]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# --- The program's own file ---------------------------------------------
exe=$build/ui/vorlen-tisk.exe
check "a GUI program" bash -c "x86_64-w64-mingw32-objdump -p '$exe' | grep -q 'Subsystem.*(Windows GUI)'"
check "with its icon" bash -c "wrestool -l '$exe' | grep -q -- '--type=14'"
version=$(wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 -c | tr -d '\0')
fixed=$(wrestool -x --raw --type=16 "$exe" | od -An -tx1 -v | tr -d ' \n')
# VS_FIXEDFILEINFO: the signature, its version, then 1.1 and 0.11 for both
# the file and the product.
check "version numbers 1,1,0,11" has "$fixed" "bd04effe00000100010001000b000000010001000b000000"
check "a Russian string block" has "$version" "041904B0"
check "version text 1.1.0.11" has "$version" "1.1.0.11"
check "the Russian name" has "$version" "Ворлен Тиск"
check "the Russian company" has "$version" "Студия «Кривой конь»"

# --- The ZIP ------------------------------------------------------------
listing=$(unzip -l "$zip")
for f in vorlen-tisk.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
  styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  check "ZIP holds $f" has "$listing" "/$f"
done

# --- Installing, for this player alone -----------------------------------
appdata=$(winepath -u "$(win cmd /c 'echo %APPDATA%')")
localappdata=$(winepath -u "$(win cmd /c 'echo %LOCALAPPDATA%')")
inst="$localappdata/Programs/Vorlen Tisk"
play="$appdata/Vorlen Tisk"
menu="$appdata/Microsoft/Windows/Start Menu/Programs/Ворлен Тиск"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlen Tisk'

wine "$installer" /S
wineserver -w
for f in vorlen-tisk.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
  styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
  Uninstall.exe; do
  check "installed $f in the user's programs folder" test -f "$inst/$f"
done
check "no bin folder" test ! -e "$inst/bin"
check "a Start-menu shortcut" test -f "$menu/Ворлен Тиск.lnk"
link=$(strings -e l "$menu/Ворлен Тиск.lnk" 2>/dev/null; strings "$menu/Ворлен Тиск.lnk" 2>/dev/null)
check "the shortcut starts the installed program" \
  has "$link" 'AppData\Local\Programs\Vorlen Tisk\vorlen-tisk.exe'
check "the shortcut starts it in the player's own folder" has "$link" 'AppData\Roaming\Vorlen Tisk'
check "that folder exists" test -d "$play"
entry=$(reg_text "$uninstall_key")
check "an uninstall entry for the player" has "$entry" '"DisplayName"="Ворлен Тиск"'
check "its version" has "$entry" '"DisplayVersion"="1.1.0.11"'
check "its uninstaller" has "$entry" 'Uninstall.exe'
check "nothing machine-wide" test -z "$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlen Tisk')"

# --- The installed game, started as its shortcut starts it -------------
rm -f "$play/hs.dat"
game_log=$(mktemp)
trap 'rm -f "$game_log"' EXIT
(cd "$play" && exec wine "$inst/vorlen-tisk.exe") >"$game_log" 2>&1 &
game=$!
if main=$(wait_window 'Ворлен Тиск'); then
  echo "ok: the installed game shows its window"
  xdotool windowfocus --sync "$main" key ctrl+c # the champions, read from hs.dat
  if scores=$(wait_window 'Чемпионы'); then
    echo "ok: its scores window opens"
    xdotool windowfocus --sync "$scores" key Return
    check "the scores window closes" wait_gone "$scores"
  else
    echo "FAILED: no scores window" >&2
    failures=$((failures + 1))
  fi
  xdotool windowfocus --sync "$main" key ctrl+x
else
  echo "FAILED: the installed game showed no window" >&2
  failures=$((failures + 1))
fi
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
check "the game ended" bash -c "! kill -0 $game"
if ((failures > 0)); then
  echo "The installed game's output:" >&2
  cat "$game_log" >&2
fi
check "hs.dat is made in the player's folder" bash -c "[[ \$(stat -c %s '$play/hs.dat') == 60 ]]"

# --- Uninstalling -------------------------------------------------------
wine "$inst/Uninstall.exe" /S
wineserver -w # the uninstaller runs on from a copy of itself
check "the program is gone" test ! -e "$inst/vorlen-tisk.exe"
check "the shortcut is gone" test ! -e "$menu/Ворлен Тиск.lnk"
check "the uninstall entry is gone" test -z "$(reg_text "$uninstall_key")"
check "the scores stay" test -f "$play/hs.dat"

if ((failures > 0)); then
  echo "$failures checks of the Windows packages failed" >&2
  exit 1
fi
