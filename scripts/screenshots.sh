#!/usr/bin/env bash
# Starts the program under Xvfb on a demonstration database made in a temporary folder (a
# site in Nice with two installations) and saves a picture of each page, of the
# installation dialog and of the start-up tips into build/screenshots/, at 1280 × 800 and
# at 1920 × 1080; and the report of the current installation (rapport.pdf), one picture
# per page (rapport-N.png).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v xvfb-run >/dev/null; then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get install -y --no-install-recommends xvfb xauth
fi
if ! command -v pdftoppm >/dev/null; then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get install -y --no-install-recommends poppler-utils
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target screenshot_tour
mkdir -p build/screenshots
# A French desktop, as the program's users have: month and day names follow it.
for size in 1280x800 1920x1080; do
  LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 xvfb-run -a -s "-screen 0 ${size}x24" \
    build/bin/screenshot_tour data build/screenshots "$size"
done
rm -f build/screenshots/rapport-*.png
pdftoppm -r 100 -png build/screenshots/rapport.pdf build/screenshots/rapport
