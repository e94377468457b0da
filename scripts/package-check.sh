#!/usr/bin/env bash
# As root, on a Debian 12 machine or root of its own (../shared/tools/fresh-check): builds
# the package, installs it with its dependencies, then checks as an ordinary user that the
# installed program answers --version, writes a report from a copy of the demonstration
# tables, and at its first start makes the user's data folder with the five tables and
# the user's settings file.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $(id -u) -ne 0 ]]; then
  echo "package-check.sh: run as root: it installs the package" >&2
  exit 1
fi
bash scripts/setup.sh procps passwd
bash scripts/package.sh
cmake --build build -j"$(nproc)" --target demo_database
apt-get install -y -q --reinstall ./build/quelta-prod_*.deb

user=quelta-check
id "$user" >/dev/null 2>&1 || useradd --create-home "$user"
home=$(getent passwd "$user" | cut -d: -f6)
rm -rf "$home/demo" "$home/rapport.pdf" "$home/.local/share/QUELTA" "$home/.config/QUELTA"
build/bin/demo_database data "$home/demo"
chown -R "$user:" "$home/demo"
as_user() {
  (cd "$home" && runuser -u "$user" -- env HOME="$home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$@")
}
fail() {
  echo "package-check.sh: $1" >&2
  exit 1
}

as_user QUELTA_Prod --version | grep -q "QUELTA_Prod" || fail "--version does not answer"
as_user QUELTA_Prod --report 0 --output "$home/rapport.pdf" --data-folder "$home/demo/Data" ||
  fail "the report was not written"
[[ $(head -c 4 "$home/rapport.pdf") == "%PDF" ]] || fail "the report is not a PDF"

# The first start: once its tables are there, the window is asked to end as a logout
# would, and closes the usual way, writing its settings.
as_user QUELTA_Prod &
program=$!
data=$home/.local/share/QUELTA/Data
for _ in $(seq 60); do
  [[ $(find "$data" -name '*.cds' 2>/dev/null | wc -l) -eq 5 ]] && break
  sleep 0.5
done
sleep 2
pkill -TERM -u "$user" -x QUELTA_Prod || true
for _ in $(seq 60); do
  pgrep -u "$user" -x QUELTA_Prod >/dev/null || break
  sleep 0.5
done
pkill -KILL -u "$user" -x QUELTA_Prod || true
wait "$program" 2>/dev/null || true
settings=$home/.config/QUELTA/QUELTA_Prod.ini
[[ -f $settings ]] || fail "no settings file $settings"
for table in CalSolClim Data Module Onduleur Production; do
  [[ -s $data/$table.cds ]] || fail "no table $table.cds in $data"
done
echo "package-check.sh: the package installs, answers, writes a report and starts"
