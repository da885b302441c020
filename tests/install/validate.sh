#!/usr/bin/env bash
# Runs the freedesktop validators on the menu entry and the AppStream metadata; any remark
# they make, even a hint, fails the test.
# Usage: validate.sh desktop FILE
#        validate.sh metainfo FILE VERSION DESKTOP-FILE-NAME
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
need() { command -v "$1" >/dev/null || fail "$1 is missing: run scripts/install-deps.sh"; }

case $1 in
desktop)
  need desktop-file-validate
  out=$(desktop-file-validate "$2" 2>&1) || fail "desktop-file-validate rejects $2: $out"
  [[ -z $out ]] || fail "desktop-file-validate remarks on $2: $out"
  ;;
metainfo)
  need appstreamcli
  # Strict: infos fail too, only pedantic remarks pass.
  out=$(appstreamcli validate --no-net --strict --no-color "$2" 2>&1) ||
    fail "appstreamcli rejects $2: $out"
  # The newest release is the version being built, and the launchable is the menu entry.
  newest=$(grep -o '<release version="[^"]*"' "$2" | head -n1 | cut -d'"' -f2)
  [[ $newest == "$3" ]] || fail "the newest release in $2 is '$newest', the build is $3"
  grep -q "<launchable type=\"desktop-id\">$4</launchable>" "$2" ||
    fail "$2 does not launch $4"
  # The licence is the one in LICENSE.
  grep -q '<project_license>MIT</project_license>' "$2" || fail "$2 does not name the MIT licence"
  [[ $(head -n1 "$(dirname "$0")/../../LICENSE") == "MIT License" ]] || fail "LICENSE is not MIT"
  ;;
*)
  fail "unknown check $1"
  ;;
esac
echo ok
