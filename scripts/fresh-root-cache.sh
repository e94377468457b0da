#!/usr/bin/env bash
# Prepares the base root that ../shared/tools/fresh-check unpacks for each run, as a tar
# archive. Left to itself, mmdebstrap chooses its output format from the file name, and
# the name the tool writes to first ends in ".part": it leaves a folder the tool cannot
# unpack. An existing folder is packed; a missing root is made with an explicit format.
set -euo pipefail
cache=/var/tmp/fresh-root
base=$cache/bookworm-build-tools.tar
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [[ -d $base ]]; then
  mv "$base" "$base.folder"
  tar -C "$base.folder" -cf "$base.part" .
  mv "$base.part" "$base"
  rm -rf --one-file-system "$base.folder"
elif [[ ! -s $base ]]; then
  if ! command -v mmdebstrap >/dev/null; then
    apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap >/dev/null
  fi
  mmdebstrap --quiet --variant=apt --format=tar --include=build-essential,cmake,git,ca-certificates \
    bookworm "$base.part"
  mv "$base.part" "$base"
fi
