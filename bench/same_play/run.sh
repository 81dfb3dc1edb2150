#!/bin/bash
# Plays the game twice on one fresh saved game (the first start, then the menu, the garage and
# the levels; see the two scripts beside this file) and keeps what a player or a test could
# see: the console, every state dump, the ghosts and the saved game as SQL. Two builds that
# give the same results leave two folders that diff -r finds equal:
#   bench/same_play/run.sh OLD/curbside /tmp/old && bench/same_play/run.sh build/curbside /tmp/new
#   diff -r /tmp/old /tmp/new && echo same
set -u
if [ $# -ne 2 ]; then
    echo "usage: $0 CURBSIDE_BINARY OUTDIR" >&2
    exit 2
fi
bin=$1
out=$2
here=$(dirname "$0")
rm -rf "$out"
mkdir -p "$out"
n=0
for play in first_start garage_and_levels; do
    n=$((n + 1))
    sed "s#DUMPDIR#$out#g" "$here/$play.txt" >"$out/$play.txt"
    "$bin" --headless --prefs "$out/prefs.sqlite3" --clock "06/01/2026 10:00:00" --script "$out/$play.txt" \
        >"$out/stdout$n.txt" 2>"$out/stderr$n.txt"
    echo "exit $?" >>"$out/stdout$n.txt"
    rm -f "$out/$play.txt"
done
python3 -c '
import sqlite3, sys
for line in sqlite3.connect(sys.argv[1]).iterdump():
    print(line)' "$out/prefs.sqlite3" >"$out/prefs.sql"
rm -f "$out/prefs.sqlite3"*
sed -i "s#$out#OUT#g" "$out"/std*.txt
