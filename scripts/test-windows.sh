#!/usr/bin/env bash
# Builds the Windows build with the MinGW-w64 cross compiler and tests it
# under Wine in a private X server: every test suite, the real program
# driven with xdotool, and the installer installed, started and removed.
#
# Qt's base modules are cross-built once, from Debian's own qt6-base source
# package, into a cache that later runs reuse, keyed by Qt's version and
# the configure flags:   ${VT_WINDOWS_CACHE:-~/.cache/vorlen-tisk}
# Everything else goes to build-windows/ (the Wine prefix too).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
say() { echo "== $* ($(($(date +%s) - started)) s)"; }

scripts/install-deps.sh windows

jobs=$(nproc)
out=$root/build-windows
cache=${VT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-${HOME:-$root/build-windows}/.cache}/vorlen-tisk}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi
mkdir -p "$out" "$cache"
export CTEST_OUTPUT_ON_FAILURE=1
# Wine names files in the Unix locale's encoding: without UTF-8 (a fresh
# system has no locale) no Windows program can make a file named beyond ASCII.
export LC_ALL=C.UTF-8

# --- A deb-src entry for each of the machine's own Debian entries ----------
have_qt_source() { apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base$'; }
if ! have_qt_source; then
  say "adding deb-src entries beside the machine's Debian sources"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  list=$(mktemp)
  sources=$(mktemp)
  # One-line entries: "deb [options] URI SUITE COMPONENTS..." of this release.
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    grep -E "^deb[[:space:]].*[[:space:]]${codename}(-[a-z]+)?[[:space:]]" |
    sed 's/^deb/deb-src/' >"$list" || true
  # deb822 stanzas of this release, with their type changed.
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    awk -v rel="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        types = 0; suite = 0; off = 0
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^Types:/ && lines[i] ~ /[[:space:]]deb([[:space:]]|$)/) types = 1
          if (lines[i] ~ /^Enabled:[[:space:]]*no/) off = 1
          if (lines[i] ~ /^Suites:/) {
            m = split(lines[i], words, /[[:space:]]+/)
            for (j = 2; j <= m; j++)
              if (words[j] == rel || index(words[j], rel "-") == 1) suite = 1
          }
        }
        if (!types || !suite || off) next
        out = ""
        for (i = 1; i <= n; i++)
          out = out (lines[i] ~ /^Types:/ ? "Types: deb-src" : lines[i]) "\n"
        printf "%s\n", out
      }' "$f" >>"$sources"
  done
  [[ -s $list ]] && "${as_root[@]}" cp "$list" /etc/apt/sources.list.d/vorlen-tisk-deb-src.list
  [[ -s $sources ]] && "${as_root[@]}" cp "$sources" /etc/apt/sources.list.d/vorlen-tisk-deb-src.sources
  "${as_root[@]}" chmod 644 /etc/apt/sources.list.d/vorlen-tisk-deb-src.* 2>/dev/null || true
  rm -f "$list" "$sources"
  "${as_root[@]}" apt-get update -qq
  have_qt_source || { echo "No source for qt6-base after adding deb-src entries" >&2; exit 1; }
fi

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
key=$( (printf '%s\n' "${qt_flags[@]}"; cat "$toolchain") | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-$host_qt-$key
if [[ ! -f $qt_prefix/.complete ]]; then
  say "cross-building Qt $host_qt into $qt_prefix"
  qt_work=$cache/qt-work-$key
  rm -rf "$qt_work" "$qt_prefix"
  mkdir -p "$qt_work"
  # The source of the very version whose tools (moc, rcc) the build uses.
  (cd "$qt_work" && { apt-get source -qq "qt6-base=$host_qt" >/dev/null 2>&1 ||
                        apt-get source -qq qt6-base >/dev/null; })
  qt_src=$(find "$qt_work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
  cmake -G Ninja -S "$qt_src" -B "$qt_work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_flags[@]}" >"$qt_work/configure.log" 2>&1 ||
    { tail -n 40 "$qt_work/configure.log"; exit 1; }
  cmake --build "$qt_work/build" -j"$jobs" >"$qt_work/build.log" 2>&1 ||
    { grep -m 20 -B 2 -A 10 'error' "$qt_work/build.log" || tail -n 40 "$qt_work/build.log"; exit 1; }
  cmake --install "$qt_work/build" >/dev/null
  touch "$qt_prefix/.complete"
  rm -rf "$qt_work"
fi
say "Qt for Windows: $qt_prefix"

# --- GoogleTest for Windows, from Debian's googletest sources ------------
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_prefix=$cache/gtest-$gtest_version-$(sha256sum "$toolchain" | cut -c1-12)
if [[ ! -f $gtest_prefix/.complete ]]; then
  say "cross-building GoogleTest $gtest_version"
  rm -rf "$gtest_prefix" "$out/gtest"
  cmake -G Ninja -S /usr/src/googletest -B "$out/gtest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >/dev/null
  cmake --build "$out/gtest" -j"$jobs" >/dev/null
  cmake --install "$out/gtest" >/dev/null
  touch "$gtest_prefix/.complete"
fi

# --- A private Wine prefix and X server ---------------------------------
export VT_WINEPREFIX=$out/wineprefix
export WINEPREFIX=$VT_WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
display=
xvfb_pid=
cleanup() {
  WINEPREFIX=$VT_WINEPREFIX wineserver -k 2>/dev/null || true
  WINEPREFIX=$VT_WINEPREFIX wineserver -w 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for n in $(seq 90 199); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null; then display=:$n; break; fi
done
[[ -n $display ]] || { echo "No X server could be started" >&2; exit 1; }
export DISPLAY=$display
if [[ ! -f $VT_WINEPREFIX/.complete ]]; then
  say "making the Wine prefix"
  rm -rf "$VT_WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  # The fonts a Windows machine would have for the game's fallback.
  cp /usr/share/fonts/truetype/dejavu/*.ttf "$VT_WINEPREFIX/drive_c/windows/Fonts/"
  touch "$VT_WINEPREFIX/.complete"
fi
# One Wine server for the whole run, rather than one started and stopped
# around each of hundreds of short test programs.
wineserver -p
mingw_dirs=()
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  mingw_dirs+=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")
done
winepath_list=
for d in "$qt_prefix/bin" "${mingw_dirs[@]}"; do
  winepath_list+="$(winepath -w "$d" 2>/dev/null);"
done
export VT_WINEPATH=$winepath_list

# --- The game and its tests ---------------------------------------------
say "building the game for Windows"
cmake -G Ninja -S . -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_BUILD_TESTS=ON -DVT_BUILD_BENCH=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$out/game" -j"$jobs"

say "every suite under Wine"
# Now and then a Wine process hangs after its program has ended (seen once
# in some thousand runs, after the test had passed): such a run times out
# and is run once more; a test that fails fails.
ctest --test-dir "$out/game" -j"$jobs" --timeout 120 --repeat after-timeout:2 --no-tests=error

# --- The real program, driven as a player would -------------------------
say "end-to-end under Wine"
cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_BUILD_TESTS=ON \
  -DVT_BUILD_BENCH=OFF >/dev/null
cmake --build "$out/host" -j"$jobs" --target e2e_tests >/dev/null
wineserver -k 2>/dev/null || true
wineserver -w
VT_E2E_WINDOWS_GAME=$out/game/ui/vorlen-tisk.exe "$out/host/tests/e2e_tests"

# --- The installer and the ZIP, installed, used and removed --------------
say "packages"
rm -rf "$out/game/_CPack_Packages" "$out"/game/vorlen-tisk-*.exe "$out"/game/vorlen-tisk-*.zip
(cd "$out/game" && cpack -G "NSIS;ZIP" >/dev/null)
scripts/check-windows-install.sh "$out/game" "$out/game"/vorlen-tisk-*-win64.exe \
  "$out/game"/vorlen-tisk-*-win64.zip

say "done"
