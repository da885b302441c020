#!/usr/bin/env bash
# Checks that each folder includes only folders below it, so the include graph has no circle
# and nothing reaches up. Lists each include that goes the wrong way and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: nothing tells which files are ours" >&2
  exit 77
fi
# Lowest first. Folders of one rank (the subsystems beside each other) don't include each
# other; the tests and main.cpp stand above everything and are not checked.
declare -A rank=([text]=0 [platform]=1 [shell]=2 [clock]=3 [alarm]=4 [skin]=4 [core]=5 [fuzz]=6)
specs=()
for folder in "${!rank[@]}"; do
  specs+=("$folder/*.cpp" "$folder/*.h")
done
bad=()
count=0
while IFS= read -r f; do
  [[ -f $f ]] || continue
  from=${f%%/*}
  while IFS= read -r to; do
    [[ $to == "$from" ]] && continue
    count=$((count + 1))
    if [[ -z ${rank[$to]+x} ]] || ((rank[$to] >= rank[$from])); then
      bad+=("$f includes $to/")
    fi
  done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)/.*|\1|p' "$f")
done < <(git ls-files -- "${specs[@]}")
if ((${#bad[@]})); then
  printf '%s\n' "${bad[@]}" >&2
  exit 1
fi
echo "$count includes between folders, none reaching up"
