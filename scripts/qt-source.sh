#!/usr/bin/env bash
# Unpacks Debian's source of qt6-base at exactly VERSION into FOLDER and
# prints the source tree's path:   scripts/qt-source.sh VERSION FOLDER
#
# The Windows build cross-builds that source with the host's own Qt tools
# (moc, rcc), which must be of the same version. Debian's deb-src entries
# are added beside the machine's deb entries of this release when apt
# knows no qt6-base source yet. A version the archive no longer offers
# fails with a message: another version never stands in for it.
set -euo pipefail
version=${1:?usage: $0 VERSION FOLDER}
folder=${2:?usage: $0 VERSION FOLDER}
as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi

source_versions() {
  apt-cache showsrc qt6-base 2>/dev/null | sed -n 's/^Version: //p'
}

if [[ -z $(source_versions) ]]; then
  echo "adding deb-src entries beside the machine's Debian sources" >&2
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  list=$(mktemp)
  sources=$(mktemp)
  trap 'rm -f "$list" "$sources"' EXIT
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
  if [[ ! -s $list && ! -s $sources ]]; then
    echo "No Debian $codename entry in apt's sources to add a deb-src entry beside" >&2
    exit 1
  fi
  [[ -s $list ]] && "${as_root[@]}" install -m 644 "$list" /etc/apt/sources.list.d/vorlen-tisk-deb-src.list
  [[ -s $sources ]] && "${as_root[@]}" install -m 644 "$sources" /etc/apt/sources.list.d/vorlen-tisk-deb-src.sources
  "${as_root[@]}" apt-get update -qq
  if [[ -z $(source_versions) ]]; then
    echo "apt knows no source of qt6-base even after adding deb-src entries" >&2
    exit 1
  fi
fi

if ! source_versions | grep -qxF "$version"; then
  {
    echo "Debian's archive offers no source of qt6-base $version, the version of the"
    echo "installed qt6-base-dev, only: $(source_versions | tr '\n' ' ')"
    echo "Bring the host's Qt to one of those (apt-get install qt6-base-dev), so that"
    echo "the Windows Qt is built from the source of the very tools that build the game."
  } >&2
  exit 1
fi

mkdir -p "$folder"
log=$folder/apt-get-source.log
if ! (cd "$folder" && apt-get source -q "qt6-base=$version") >"$log" 2>&1; then
  cat "$log" >&2
  echo "apt-get source qt6-base=$version failed" >&2
  exit 1
fi
# The tree's name has the upstream version: qt6-base-6.4.2+dfsg for 6.4.2+dfsg-10.
upstream=${version#*:}
upstream=${upstream%-*}
tree=$folder/qt6-base-$upstream
if [[ ! -d $tree ]]; then
  echo "apt-get source left no $tree" >&2
  exit 1
fi
echo "$tree"
