#!/usr/bin/env bash
# Builds the Windows build with the MinGW-w64 cross compiler and tests it
# under Wine in a private X server: every test suite, the real program
# driven with xdotool, and the installer installed, started and removed.
#
# Qt's base modules are cross-built once, from Debian's own qt6-base source
# package, into a cache that later runs reuse, keyed by Qt's version, the
# configure flags, the toolchain file and the MinGW-w64 compiler's and
# runtime's versions:   ${VT_WINDOWS_CACHE:-~/.cache/vorlen-tisk}
# A key's folder is built once, under a lock, and never removed once
# complete: runs of other checkouts may be using it.
# Everything else goes to build-windows/ (the Wine prefix too); each step's
# output goes to build-windows/logs/, and a failing step shows its log.
set -euo pipefail
# Debian's Wine has no preloader, and its loader is linked at a fixed
# address with its heap right after it, which the kernel moves up by as much
# as a gigabyte at random. About one Wine program start in a thousand the
# heap lands where Wine maps its shared user data (0x7ffe0000), and that
# program ends at once with 1, saying nothing (its error channel is quiet):
# a test program is told "Internal error" when it starts one. With the
# address space's randomization off the heap is always in the same harmless
# place; the whole run, and every program it starts, goes without it.
if (((0x$(cat /proc/self/personality) & 0x0040000) == 0)); then
  exec setarch "$(uname -m)" --addr-no-randomize "$BASH" "$0" "$@"
fi
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
say() { echo "== $* ($(($(date +%s) - started)) s)"; }

scripts/install-deps.sh windows

jobs=$(nproc)
out=$root/build-windows
cache=${VT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-${HOME:-$root/build-windows}/.cache}/vorlen-tisk}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
mkdir -p "$out" "$cache"
export CTEST_OUTPUT_ON_FAILURE=1
# Wine names files in the Unix locale's encoding: without UTF-8 (a fresh
# system has no locale) no Windows program can make a file named beyond ASCII.
export LC_ALL=C.UTF-8
logs=$out/logs
mkdir -p "$logs"
# Runs a step with its output in logs/NAME.log, shown if the step fails.
logged() {
  local name=$1
  shift
  if ! "$@" >"$logs/$name.log" 2>&1; then
    echo "== failed: $* (its log: $logs/$name.log)" >&2
    tail -n 80 "$logs/$name.log" >&2
    exit 1
  fi
}

# --- Qt's base modules for Windows, once --------------------------------
# Only what the game and its tests use: Core, Gui, Widgets, Test and the
# windows, offscreen and style plugins. OpenGL stays on because the
# windows platform plugin of Qt 6.4 does not build without it.
qt_flags=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON -DFEATURE_widgets=ON
  -DFEATURE_opengl=ON -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  # Debian's source leaves out the tablet headers (src/3rdparty/wintab).
  -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
)
host_qt=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
# What the Windows libraries are built with: the compiler's Debian package
# and the MinGW-w64 runtime's. A new compiler gets a new Qt, not a mix.
compiler=$(readlink -f "$(command -v x86_64-w64-mingw32-g++-posix)")
compiler_pkg=$(dpkg-query -S "$compiler" | cut -d: -f1)
mingw=$(dpkg-query -W -f='${Package} ${Version}\n' "$compiler_pkg" mingw-w64-x86-64-dev)
key=$( (printf '%s\n' "${qt_flags[@]}" "$mingw"; cat "$toolchain") | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-$host_qt-$key
# One run builds a missing key's Qt; others wait for it, then use it.
exec 8>"$cache/qt-$key.lock"
flock 8
if [[ ! -f $qt_prefix/.complete ]]; then
  say "cross-building Qt $host_qt into $qt_prefix ($(echo "$mingw" | tr '\n' ' '))"
  qt_work=$cache/qt-work-$key
  rm -rf "$qt_work" "$qt_prefix"
  mkdir -p "$qt_work"
  # The source of the very version whose tools (moc, rcc) the build uses.
  qt_src=$(scripts/qt-source.sh "$host_qt" "$qt_work")
  logged qt-configure cmake -G Ninja -S "$qt_src" -B "$qt_work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_flags[@]}"
  cmake --build "$qt_work/build" -j"$jobs" >"$logs/qt-build.log" 2>&1 ||
    { grep -m 20 -B 2 -A 10 'error' "$logs/qt-build.log" || tail -n 40 "$logs/qt-build.log"; exit 1; }
  logged qt-install cmake --install "$qt_work/build"
  touch "$qt_prefix/.complete"
  rm -rf "$qt_work"
fi
flock -u 8
say "Qt for Windows: $qt_prefix"

# --- GoogleTest for Windows, from Debian's googletest sources ------------
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_key=$( (echo "$mingw"; cat "$toolchain") | sha256sum | cut -c1-12)
gtest_prefix=$cache/gtest-$gtest_version-$gtest_key
exec 8>"$cache/gtest-$gtest_key.lock"
flock 8
if [[ ! -f $gtest_prefix/.complete ]]; then
  say "cross-building GoogleTest $gtest_version"
  rm -rf "$gtest_prefix" "$out/gtest"
  logged gtest-configure cmake -G Ninja -S /usr/src/googletest -B "$out/gtest" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix"
  logged gtest-build cmake --build "$out/gtest" -j"$jobs"
  logged gtest-install cmake --install "$out/gtest"
  touch "$gtest_prefix/.complete"
fi
flock -u 8

# --- A private Wine prefix and X server ---------------------------------
export VT_WINEPREFIX=$out/wineprefix
# Wine quiet but for the loader's errors: a missing DLL says which.
export WINEPREFIX=$VT_WINEPREFIX WINEDEBUG=-all,err+module WINEDLLOVERRIDES="mscoree,mshtml="
display=
xvfb_pid=
e2e_pid=
cleanup() {
  [[ -n $e2e_pid ]] && kill -- "-$e2e_pid" 2>/dev/null || true
  for prefix in "$VT_WINEPREFIX" "$out/wineprefix-e2e"; do
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  done
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for n in $(seq 90 199); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null; then display=:$n; break; fi
done
[[ -n $display ]] || { cat "$logs/xvfb.log" >&2; echo "No X server could be started" >&2; exit 1; }
export DISPLAY=$display
if [[ ! -f $VT_WINEPREFIX/.complete ]]; then
  say "making the Wine prefix"
  rm -rf "$VT_WINEPREFIX"
  logged wineboot-init wineboot -i
  logged wineboot-init-wait wineserver -w
  # The fonts a Windows machine would have for the game's fallback.
  cp /usr/share/fonts/truetype/dejavu/*.ttf "$VT_WINEPREFIX/drive_c/windows/Fonts/"
  touch "$VT_WINEPREFIX/.complete"
fi
# The end-to-end tests end every program of their prefix after each test,
# so they get a prefix of their own, a copy of this one, and run beside the
# suites and the package checks.
e2e_prefix=$out/wineprefix-e2e
if [[ ! -f $e2e_prefix/.complete ]]; then
  rm -rf "$e2e_prefix"
  cp -a "$VT_WINEPREFIX" "$e2e_prefix"
fi
# One Wine server for the whole run, rather than one started and stopped
# around each of hundreds of short test programs; and its service
# processes started now, once, by a program of their own: started by a
# test instead, they would hold that test's output pipes open and keep it
# from ending until they end.
# A server this prefix still has (a run that was killed before its
# cleanup) would make -p fail, silently: it is ended first.
wineserver -k >/dev/null 2>&1 || true # fails when there is none
logged wineserver-old-wait wineserver -w
logged wineserver wineserver -p
logged wine-services wineboot
# The same for the desktop's owner (explorer), which the first program with
# a window starts and which ends a moment after the last such program: a
# window kept open all run long keeps one explorer, started here. A test
# that started it once waited 45 s for its pipes.
wine notepad >"$logs/desktop.log" 2>&1 &
for _ in $(seq 200); do
  xdotool search --onlyvisible --class notepad >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --class notepad >/dev/null 2>&1 ||
  { cat "$logs/desktop.log" >&2; echo "Wine's desktop did not start" >&2; exit 1; }
# Wine's Z: drive is the Unix root (the prefix is made so).
windows_path() {
  local p
  p=$(realpath -m "$1")
  printf 'Z:%s' "${p//\//\\}"
}
[[ $(readlink "$VT_WINEPREFIX/dosdevices/z:") == / ]] ||
  { echo "The Wine prefix has no Z: drive for /" >&2; exit 1; }
winepath_list=$(windows_path "$qt_prefix/bin");
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  winepath_list+=";$(windows_path "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")"
done
export VT_WINEPATH=$winepath_list

# --- The game and its tests ---------------------------------------------
say "building the game for Windows"
logged game-configure cmake -G Ninja -S . -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_BUILD_TESTS=ON -DVT_BUILD_BENCH=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$out/game" -j"$jobs"

# --- The real program, driven as a player would -------------------------
# Beside the suites, in its own prefix, its X servers its own: a host build
# of the tests, which start the .exe through wine-run.sh.
say "end-to-end under Wine, in the background"
e2e() {
  cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_BUILD_TESTS=ON \
    -DVT_BUILD_BENCH=OFF &&
    cmake --build "$out/host" -j"$jobs" --target e2e_tests &&
    VT_WINEPREFIX=$e2e_prefix VT_E2E_WINDOWS_GAME=$out/game/ui/vorlen-tisk.exe \
      ctest --test-dir "$out/host" -L e2e --no-tests=error
}
# In a process group of its own (job control), so that an early exit ends
# all of it.
set -m
e2e >"$logs/e2e.log" 2>&1 &
e2e_pid=$!
set +m

say "every suite under Wine"
# A hang is a fault to find: it fails at its timeout and is not run again.
ctest --test-dir "$out/game" -j"$jobs" --timeout 120 --no-tests=error

# --- The installer and the ZIP, installed, used and removed --------------
say "packages"
# The checks wait for the prefix's programs to end (wineserver -w): the
# suites' server, services and desktop go first.
logged wineserver-end wineserver -k
logged wineserver-end-wait wineserver -w
rm -rf "$out/game/_CPack_Packages" "$out"/game/vorlen-tisk-*.exe "$out"/game/vorlen-tisk-*.zip
(cd "$out/game" && logged cpack cpack -G "NSIS;ZIP")
scripts/check-windows-install.sh "$out/game" "$out/game"/vorlen-tisk-*-win64.exe \
  "$out/game"/vorlen-tisk-*-win64.zip

say "waiting for the end-to-end tests"
if ! wait "$e2e_pid"; then
  echo "== the end-to-end tests failed (their log: $logs/e2e.log)" >&2
  if grep -q '^Test project' "$logs/e2e.log"; then
    sed -n '/^Test project/,$p' "$logs/e2e.log" >&2
  else
    tail -n 80 "$logs/e2e.log" >&2
  fi
  exit 1
fi
sed -n '/tests passed/,$p' "$logs/e2e.log"
say "done"
