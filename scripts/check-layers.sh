#!/usr/bin/env bash
# Fails when a source of src/ includes, or a library links, a layer above its own; and,
# inside src/app, when a folder includes a folder above its own or a peer.
set -euo pipefail
cd "$(dirname "$0")/.."

# The layers of src/, lowest first; subsystems of one rank are peers and stay apart.
declare -A rank=(
  [platform]=0
  [shell]=1
  [solar]=2 [equipment]=2 [production]=2
  [web]=3
  [app]=4
)

# The folders of src/app, lowest first: the controls and charts every page uses; the
# estimation panel, which the installation page holds; the pages and the report, which
# never include one another (what two of them share goes down to widgets/ or charts/);
# the program, which puts them together in the main window.
declare -A app_rank=(
  [widgets]=0 [charts]=0
  [estimation]=1
  [installation]=2 [production]=2 [data]=2 [report]=2
  [program]=3
)

allowed() {  # allowed RANKS FROM TO: FROM may depend on TO
  local -n ranks=$1
  local from=$2 to=$3
  [[ $from == "$to" ]] || ((${ranks[$to]} < ${ranks[$from]}))
}

# includes FOLDER PREFIX: "file:line:target" for each include of PREFIX/target/ in FOLDER
includes() {
  grep -rnoE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$2[a-z]+/" "$1" |
    sed -E 's/^([^:]+):([0-9]+):.*"([a-z]+\/)*([a-z]+)\/$/\1:\2:\4/'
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
    if [[ -n ${rank[$target]+set} ]] && ! allowed rank "$layer" "$target"; then
      echo "check-layers: $file:$line: $layer includes $target" >&2
      status=1
    fi
  done < <(includes "$folder" "")
  while read -r target; do
    if ! allowed rank "$layer" "$target"; then
      echo "check-layers: src/$layer/CMakeLists.txt: $layer links quelta_$target" >&2
      status=1
    fi
  done < <(grep -oE 'quelta_[a-z]+' "$folder/CMakeLists.txt" | sed 's/^quelta_//' |
    while read -r name; do [[ -n ${rank[$name]+set} ]] && echo "$name"; done)
done

for file in src/app/*.cpp src/app/*.h; do
  [[ -e $file ]] || continue
  echo "check-layers: $file lies in no folder of src/app" >&2
  status=1
done
for folder in src/app/*/; do
  part=$(basename "$folder")
  if [[ -z ${app_rank[$part]+set} ]]; then
    echo "check-layers: src/app/$part is in no rank of src/app" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line target; do
    if [[ -z ${app_rank[$target]+set} ]]; then
      echo "check-layers: $file:$line: app/$target is no folder of src/app" >&2
      status=1
    elif ! allowed app_rank "$part" "$target"; then
      echo "check-layers: $file:$line: app/$part includes app/$target" >&2
      status=1
    fi
  done < <(includes "$folder" "app/")
done
exit $status
