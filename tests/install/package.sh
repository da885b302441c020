#!/usr/bin/env bash
# Builds the Debian package with CPack, installs it with dpkg into a scratch root, checks its
# control fields and exactly which files it puts where, then purges it and checks nothing
# is left behind.
# Usage: package.sh BUILD-DIR VERSION APP-ID DESKTOP-FILE RUNTIME-FILE...
set -euo pipefail

build=$(realpath "$1")
version=$2
app_id=$3
desktop=$4
shift 4
runtime=("$@")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/horlane-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/horlane_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $deb; cpack made: $(ls "$work/out")"

# Control fields: the libraries found by dpkg-shlibdeps and the named run-time packages.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == horlane ]] || fail "package name is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "version is '$(field Version)'"
depends=$(field Depends)
for dep in 'libc6 (>= ' 'libqt6core6 (>= ' 'libqt6gui6 (>= ' 'libqt6widgets6 (>= ' \
  'fonts-ipafont-gothic' 'qt6-translations-l10n'; do
  [[ ", $depends," == *", $dep"* ]] || fail "Depends lacks $dep: $depends"
done

# A scratch root with an empty dpkg database; its dependencies are not there, so forced.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
: >"$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg could not install the package"; }

installed_files() {
  (cd "$root" && find . -path ./var -prune -o \( -type f -o -type l \) -print | sed 's|^\./||' | sort)
}
expected=(
  usr/bin/horlane
  usr/libexec/horlane/horlane-sound.so
  "usr/share/applications/$desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/icons/hicolor/scalable/apps/horlane.svg
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/horlane.png")
done
for f in "${runtime[@]}"; do expected+=("usr/share/horlane/$(basename "$f")"); done
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(installed_files) >"$work/files.diff"; then
  cat "$work/files.diff" >&2
  fail "the package installs other files than expected (< expected, > installed)"
fi
# dpkg's own record agrees, and every file matches its checksum.
diff <(dpkg --root="$root" -L horlane | sed 's|^/||' | while read -r p; do
  [[ -d $root/$p ]] || echo "$p"
done | sort) <(installed_files) >&2 || fail "dpkg -L differs from the files on disk"
dpkg --root="$root" -V horlane >&2 || fail "installed files differ from the package's checksums"

[[ -x $root/usr/bin/horlane ]] || fail "usr/bin/horlane is not executable"
file -b "$root/usr/bin/horlane" | grep -q 'ELF.*, stripped' || fail "usr/bin/horlane is not stripped"
cmp -s "$root/usr/share/applications/$desktop" "$(dirname "$0")/../../resources/$desktop" ||
  fail "the installed menu entry differs from resources/$desktop"

dpkg --root="$root" --purge horlane >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "dpkg could not purge the package"; }
left=$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print)
[[ -z $left ]] || fail "purging left behind: $left"
echo ok
