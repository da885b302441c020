#!/usr/bin/env bash
# Checks that every C and C++ file git tracks is formatted as .clang-format says; lists each
# file that is not and fails. Run `clang-format -i <file>` to fix one.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing: bash scripts/install-deps.sh" >&2
  exit 1
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: nothing tells which files are ours" >&2
  exit 77
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c')
bad=()
for f in "${files[@]}"; do
  [[ -f $f ]] || continue
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
  printf 'not formatted: %s\n' "${bad[@]}" >&2
  clang-format --dry-run "${bad[@]}" 2>&1 | head -40 >&2
  exit 1
fi
echo "${#files[@]} files formatted"
