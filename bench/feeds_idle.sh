#!/bin/bash
# Idle CPU of the LED face with the feed ticker stepping (a fixture feed served over loopback,
# a new item every 10 s) against the same face with the ticker off, measured on the real app under
# Xvfb with measure-desktop.sh. Knobs pass through (RUNS, IDLE_RUNS, IDLE ...).
#   bench/feeds_idle.sh [BUILD_DIR]
# Needs xvfb, dbus and python3-xlib.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
cmake --build "$build" --target velmora bench_feeds_prefs >/dev/null
measure="${MEASURE:-$here/measure-desktop.sh}"
export PEERS_OUT="${PEERS_OUT:-/tmp/velmora-bench-feeds}"
mkdir -p "$PEERS_OUT"
work="$(mktemp -d /tmp/velmora-bench-feeds.XXXXXX)"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
/usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$here/../tests/fixtures/feeds" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
"$build/bench/bench_feeds_prefs" "$work/on" on "http://127.0.0.1:$port/news-rss2.xml"
"$build/bench/bench_feeds_prefs" "$work/off" off
common="QT_QPA_PLATFORM=xcb VELMORA_NO_AGENT_START=1 VELMORA_ASSETS_DIR=$here/../Assets"
for mode in off on; do
    "$measure" "$common VELMORA_DATA_DIR=$work/$mode $build/Velmora/velmora" "feeds-$mode" >"$PEERS_OUT/feeds-$mode.line" 2>"$PEERS_OUT/feeds-$mode.log"
done
/usr/bin/python3 - "$PEERS_OUT" <<'PYEOF'
import json, sys
out = sys.argv[1]
v = {m: json.load(open(f"{out}/feeds-{m}.json"))["summary"] for m in ("off", "on")}
for m in ("off", "on"):
    print(f"ticker {m:3s}: idle cpu {v[m].get('cpu_ns_pct')} % (ticks {v[m].get('cpu_pct')} %), wake-ups {v[m].get('ctx_s')}/s")
d = float(v["on"]["cpu_ns_pct"]) - float(v["off"]["cpu_ns_pct"])
print(f"difference: {d:+.3f} percentage points (target within 0.1)")
PYEOF
