#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the includes of src/ against the folder order written in docs/architecture.md.
# Each source file belongs to the CMake target whose source list names it (a header to the
# target of its folder's sources). A file of the model library includes only its own folder
# and the folders below it; the window's files and the command line's may include any model
# folder, and no model file includes theirs. Prints every include that breaks the order and
# fails when there is one. Usage: tools/check_layers.sh [repository root]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
doc="$root/docs/architecture.md"

# The order is the backticked list on the line "Model folders, bottom first: `a b c`".
order_line="$(grep -m1 '^Model folders, bottom first:' "$doc" || true)"
read -r -a order <<<"$(sed -n 's/.*`\(.*\)`.*/\1/p' <<<"$order_line")"
if [ "${#order[@]}" -eq 0 ]; then
  echo "check_layers: no line 'Model folders, bottom first: \`...\`' in $doc" >&2
  exit 2
fi
declare -A rank=()
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

# The window's folders and the command line's, with the targets built from them.
declare -A side_of_target=([lumidot_model]=model [lumidot_ui]=window [lumidot]=window
  [lumidot_cli_core]=cli [lumidot-cli]=cli)
declare -A own_folders=([window]="widgets app" [cli]="cli")

# Source file (relative to src/) -> target, from the source lists of src/ and src/cli/.
declare -A target_of=()
list_sources() {
  local dir="$1"
  awk -v dir="$dir" '
    /^[ \t]*add_(library|executable)\(/ {
      line = $0
      sub(/^[ \t]*add_(library|executable)\(/, "", line)
      n = split(line, w, /[ \t)]+/)
      target = w[1]
      for (i = 2; i <= n; i++) if (w[i] ~ /\.(cpp|h)$/) print target, dir w[i]
      inlist = ($0 !~ /\)/)
      next
    }
    inlist {
      if ($0 ~ /\)/) inlist = 0
      line = $0
      gsub(/[()]/, " ", line)
      n = split(line, w, /[ \t]+/)
      for (i = 1; i <= n; i++) if (w[i] ~ /\.(cpp|h)$/) print target, dir w[i]
    }' "$root/src/$dir/CMakeLists.txt" 2>/dev/null || true
}
while read -r target file; do
  target_of[$file]=$target
done < <(list_sources "" | sed 's#^\([^ ]*\) /#\1 #'; list_sources "cli/" )

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

# Folder -> side, from the files of each folder that a source list names.
declare -A side_of_folder=()
for file in "${!target_of[@]}"; do
  folder="${file%%/*}"
  side="${side_of_target[${target_of[$file]}]:-}"
  [ -z "$side" ] && continue
  if [ -n "${side_of_folder[$folder]:-}" ] && [ "${side_of_folder[$folder]}" != "$side" ]; then
    fail "src/$folder/ holds files of the $side side and of the ${side_of_folder[$folder]} side"
  fi
  side_of_folder[$folder]=$side
done

is_model_folder() { [ -n "${rank[$1]:-}" ]; }

while IFS= read -r path; do
  file="${path#"$root/src/"}"
  folder="${file%%/*}"
  [ "$folder" = "$file" ] && continue
  side="${side_of_folder[$folder]:-}"
  if [ -z "$side" ]; then
    fail "src/$file: its folder is in no target's source list"
    continue
  fi
  if [ "$side" = model ] && ! is_model_folder "$folder"; then
    fail "src/$file: the model folder $folder/ is missing from the order in docs/architecture.md"
    continue
  fi
  while IFS=: read -r line inc; do
    inc_folder="${inc%%/*}"
    [ "$inc_folder" = "$inc" ] && continue
    if is_model_folder "$inc_folder"; then
      if [ "$side" = model ] && [ "${rank[$inc_folder]}" -gt "${rank[$folder]}" ]; then
        fail "src/$file:$line includes $inc: $inc_folder/ lies above $folder/"
      fi
    elif [[ " ${own_folders[$side]:-} " != *" $inc_folder "* ]]; then
      fail "src/$file:$line includes $inc: the $side side may not include $inc_folder/"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$path" |
    sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
done < <(find "$root/src" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$failures" -gt 0 ]; then
  echo "check_layers: $failures include(s) against the order of docs/architecture.md" >&2
  exit 1
fi
echo "check_layers: every include of src/ follows the order ${order[*]}"
