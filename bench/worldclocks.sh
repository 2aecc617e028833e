#!/bin/bash
# CPU cost of the world-clocks view with 15 clocks on its one-second tick, measured by
# measure-desktop.sh under Xvfb (xcb platform): build/bench/bench_worldclocks shows the view in a
# window of its own, its weather and rates from a fresh cache (no request is made).
#
#   bench/worldclocks.sh [BUILD_DIR]      (default: build)
#
# Prints the idle CPU over 60 s (a minute change included) as a share of one core; the target is
# below 1 %. Knobs of measure-desktop.sh pass through (RUNS, IDLE_RUNS, IDLE ...).
# Needs xvfb, dbus and python3-xlib.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
cmake --build "$build" --target bench_worldclocks >/dev/null
measure="$here/measure-desktop.sh"
export PEERS_OUT="${PEERS_OUT:-/tmp/velmora-bench-worldclocks}"
export RUNS="${RUNS:-3}" IDLE_RUNS="${IDLE_RUNS:-2}"
mkdir -p "$PEERS_OUT"
line="$("$measure" "QT_QPA_PLATFORM=xcb VELMORA_ASSETS_DIR=$here/../Assets $build/bench/bench_worldclocks" worldclocks \
        2>"$PEERS_OUT/worldclocks.measure.log")"
/usr/bin/python3 - "$line" <<'PYEOF'
import sys
kv = dict(p.split("=", 1) for p in sys.argv[1].split() if "=" in p)
print(f"worldclocks (15 clocks, one-second tick): idle_cpu={kv.get('cpu_ns_pct')} % of one core "
      f"(ticks {kv.get('cpu_pct')} %, range {kv.get('cpu_range')})  wake-ups={kv.get('ctx_s')}/s  "
      f"rss={kv.get('rss5_mb')} MB  gl={kv.get('gl')}  errors={kv.get('errors')}  (target < 1 %)")
PYEOF
