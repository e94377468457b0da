#!/usr/bin/env bash
# Fails when a source of src/ includes, or a library links, a layer above its own.
# The layers, lowest first; subsystems on one line are peers and stay apart.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=(
  [platform]=0
  [shell]=1
  [solar]=2 [equipment]=2 [production]=2
  [web]=3
  [app]=4
)

allowed() {  # allowed FROM TO: FROM may depend on TO
  local from=$1 to=$2
  [[ $from == "$to" ]] || ((${rank[$to]} < ${rank[$from]}))
}

status=0
for folder in src/*/; do
  layer=$(basename "$folder")
  if [[ -z ${rank[$layer]+set} ]]; then
    echo "check-layers: src/$layer is in no layer" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line target; do
    if [[ -n ${rank[$target]+set} ]] && ! allowed "$layer" "$target"; then
      echo "check-layers: $file:$line: $layer includes $target" >&2
      status=1
    fi
  done < <(grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' "$folder" |
    sed -E 's/^([^:]+):([0-9]+):.*"([a-z]+)\/$/\1:\2:\3/')
  while read -r target; do
    if ! allowed "$layer" "$target"; then
      echo "check-layers: src/$layer/CMakeLists.txt: $layer links quelta_$target" >&2
      status=1
    fi
  done < <(grep -oE 'quelta_[a-z]+' "$folder/CMakeLists.txt" | sed 's/^quelta_//' |
    while read -r name; do [[ -n ${rank[$name]+set} ]] && echo "$name"; done)
done
exit $status
