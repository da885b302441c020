#!/usr/bin/env bash
# Builds the Debian package with CPack and runs lintian on it (any error, warning or
# informational remark not overridden with a reason in doc/lintian-overrides fails), installs
# it with dpkg into a scratch root, checks its control fields, exactly which files it puts
# where, its copyright file, changelog and manual pages (shown by man in English and, for a
# Japanese locale, in Japanese), then purges it and checks nothing is left behind.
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
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps file lintian man readelf gzip; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/horlane-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

source=$(realpath "$(dirname "$0")/../..")

# The maintainer is whoever builds the package, never a made-up default: configured as
# HORLANE_MAINTAINER, or else named by DEBFULLNAME and DEBEMAIL when cpack runs.
configured=$(sed -n 's/^HORLANE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
packer=(env -u DEBFULLNAME -u DEBEMAIL cpack --config "$build/CPackConfig.cmake" -B "$work/out")
if [[ -z $configured ]]; then
  if "${packer[@]}" >"$work/cpack.log" 2>&1; then
    fail "cpack made a package with no maintainer named"
  fi
  grep -q "Name the package's maintainer" "$work/cpack.log" ||
    { cat "$work/cpack.log" >&2; fail "cpack failed without saying a maintainer is missing"; }
  maintainer="Horlane package test <package-test@horlane.invalid>"
  packer=(env DEBFULLNAME="Horlane package test" DEBEMAIL=package-test@horlane.invalid
    cpack --config "$build/CPackConfig.cmake" -B "$work/out")
else
  maintainer=$configured
fi
"${packer[@]}" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/horlane_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $deb; cpack made: $(ls "$work/out")"

# Debian's own checker: no error, no warning, and no informational remark but those the
# package overrides, each with its reason (an override no longer needed is a remark too).
lintian --display-info --fail-on error,warning,info "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian rejects the package"; }
if grep -E '^[EWI]: ' "$work/lintian.log" >&2; then
  fail "lintian remarks on the package"
fi

# Control fields: the libraries found by dpkg-shlibdeps and the named run-time packages.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == horlane ]] || fail "package name is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "version is '$(field Version)'"
[[ $(field Maintainer) == "$maintainer" ]] || fail "maintainer is '$(field Maintainer)'"
depends=$(field Depends)
for dep in 'libc6 (>= ' 'libqt6core6 (>= ' 'libqt6gui6 (>= ' 'libqt6widgets6 (>= ' \
  'fonts-ipafont-gothic' 'qt6-translations-l10n'; do
  [[ ", $depends," == *", $dep"* ]] || fail "Depends lacks $dep: $depends"
done

# A scratch root with an empty dpkg database; its dependencies are not there, so forced.
# dpkg reads this machine's configuration even for another root: container images often
# leave out manual pages and documents there (path-exclude), which the last path-include
# undoes for the scratch root. A real install here does leave them out: say so.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
: >"$root/var/lib/dpkg/status"
if excludes=$(grep -hs '^[[:space:]]*path-exclude' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*); then
  echo "note: this machine's dpkg leaves out, on a real install: $excludes" >&2
fi
dpkg --root="$root" --force-depends --path-include='*' -i "$deb" >"$work/dpkg.log" 2>&1 ||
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
  usr/share/doc/horlane/copyright
  usr/share/doc/horlane/changelog.gz
  usr/share/man/man1/horlane.1.gz
  usr/share/man/ja/man1/horlane.1.gz
  usr/share/lintian/overrides/horlane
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
cmp -s "$root/usr/share/applications/$desktop" "$source/resources/$desktop" ||
  fail "the installed menu entry differs from resources/$desktop"
# The sound module names the C library it runs on.
readelf -d "$root/usr/libexec/horlane/horlane-sound.so" | grep -q 'NEEDED.*\[libc\.so\.6\]' ||
  fail "usr/libexec/horlane/horlane-sound.so is not linked against libc"

# The copyright file carries LICENSE: its holders, and its text line for line.
doc=$root/usr/share/doc/horlane
holders=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -qx "Copyright: $holders" "$doc/copyright" || fail "the copyright file does not name $holders"
grep -qx 'License: MIT' "$doc/copyright" || fail "the copyright file does not name the MIT licence"
diff <(sed '1,/^Copyright (c) /d' "$source/LICENSE" | sed '/./,$!d') \
  <(sed '1,/^License: MIT$/d; s/^ //; s/^\.$//' "$doc/copyright") >&2 ||
  fail "the licence text in the copyright file differs from LICENSE"

# Compressed files carry no name or time (gzip -n), at the strongest compression (-9), so
# the same sources give the same bytes.
for gz in "$doc/changelog.gz" "$root"/usr/share/man/man1/horlane.1.gz \
  "$root"/usr/share/man/ja/man1/horlane.1.gz; do
  read -r -a header < <(od -An -tu1 -N10 "$gz")
  [[ "${header[*]:3:5} ${header[8]}" == "0 0 0 0 0 2" ]] ||
    fail "${gz#"$root"/} is not compressed with gzip -9n: header ${header[*]}"
done
# The changelog's newest entry is this version, signed by the package's maintainer.
changelog=$(gzip -dc "$doc/changelog.gz")
[[ $(head -n1 <<<"$changelog") == "horlane ($version) "* ]] ||
  fail "the changelog starts: $(head -n1 <<<"$changelog")"
grep -q "^ -- $maintainer  " <<<"$changelog" || fail "the changelog is not signed by $maintainer"

# man finds the pages by name and by the reader's language, as it does for /usr/share/man.
export MANPATH=$root/usr/share/man MANWIDTH=80 MANPAGER=cat PAGER=cat
page=$(LANG=C.UTF-8 LC_ALL= LANGUAGE= man horlane 2>"$work/man.log") ||
  { cat "$work/man.log" >&2; fail "man horlane shows nothing"; }
grep -q 'horlane - small desktop clock' <<<"$page" || fail "man horlane shows: $page"
locale -a | grep -qix 'ja_JP\.utf-\?8' || fail "no ja_JP.UTF-8 locale: run scripts/install-deps.sh"
page=$(LANG=ja_JP.UTF-8 LC_ALL= LANGUAGE= man horlane 2>"$work/man.log") ||
  { cat "$work/man.log" >&2; fail "LANG=ja_JP.UTF-8 man horlane shows nothing"; }
grep -q '^名前' <<<"$page" && grep -q 'デスクトップ時計' <<<"$page" ||
  fail "LANG=ja_JP.UTF-8 man horlane does not show the Japanese page: $page"

dpkg --root="$root" --purge horlane >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "dpkg could not purge the package"; }
left=$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print)
[[ -z $left ]] || fail "purging left behind: $left"
echo ok
