#!/usr/bin/env bash
# Builds the station and starts it in a working directory holding the sample data of the LKPR region.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target radar
workdir=build/station
mkdir -p "$workdir"
# The station writes its view presets next to the data; keep the shipped copy clean. The
# sample abbreviations come along, so that Tab expands their tower phrases; a copy already
# there, perhaps edited, is kept.
for f in apt.dat nav.dat fix.dat atcshortcuts.txt; do cp -n data/sample/$f "$workdir/"; done
cd "$workdir"
exec ../src/app/radar
