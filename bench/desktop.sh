#!/bin/bash
# Desktop benchmark of the real application under Xvfb on the xcb platform (not offscreen):
# the default launch (the renderer the app chooses), the GL path forced through the RHI, and the
# agent the app starts. Default preferences (seconds shown), a fresh data folder per launch.
#
#   bench/desktop.sh [BUILD_DIR]          (default: build)
#
# Prints per configuration: first non-blank frame, RSS/PSS 5 s after launch, idle CPU over 60 s,
# wake-ups per second summed over all threads, and where in the wall-clock second the frames
# were swapped (the shown second changes then). Knobs of measure-desktop.sh pass through
# (RUNS=5 IDLE_RUNS=3 IDLE=60 ...); REPORT_ONLY=1 prints the last run's figures again.
# Needs xvfb, dbus and python3-xlib.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
app="$build/Velmora/velmora"
[ -x "$app" ] || { echo "no $app: build first (cmake --build $build)" >&2; exit 2; }
export PEERS_OUT="${PEERS_OUT:-/tmp/velmora-bench-desktop}"
mkdir -p "$PEERS_OUT"
data="$(mktemp -d /tmp/velmora-bench-data.XXXXXX)"
trap 'rm -rf "$data"' EXIT

common="QT_QPA_PLATFORM=xcb VELMORA_DATA_DIR=$data VELMORA_ASSETS_DIR=$here/../Assets QT_LOGGING_RULES=velmora.render.frames.debug=true"

run() {   # NAME EXTRA_ENV
    local name="$1" extra="$2"
    rm -rf "${data:?}"/* 2>/dev/null || true
    "$here/measure-desktop.sh" "$common $extra $app" "$name" 2>"$PEERS_OUT/$name.measure.log"
}

report() {   # NAME
    /usr/bin/python3 - "$1" "$PEERS_OUT" <<'PYEOF'
import glob, json, re, statistics, sys
name, out = sys.argv[1], sys.argv[2]
kv = json.load(open(f"{out}/{name}.json"))["summary"]
# Frame offsets within the second, from the app's own log (skip the start-up frames and the
# face's fade-in).
offs = []
for f in sorted(glob.glob(f"{out}/{name}.run*.log")):
    lines = [l for l in open(f, errors="replace") if "frame swapped" in l]
    for l in lines[40:]:
        m = re.search(r"frame swapped (\d+) ms", l)
        if m:
            v = int(m.group(1)); offs.append(v - 1000 if v >= 500 else v)
agent = "-"
for o in kv.get("others", "").split(";"):
    if o.startswith("velmora-agent:"):
        f = dict(x.split("=", 1) for x in o.split(":", 1)[1].split(",") if "=" in x)
        agent = f"rss {f.get('rss')} MB, cpu {f.get('cpu')} %, {f.get('ctx')} wake-ups/s"
sec = "-"
if offs:
    offs.sort()
    sec = (f"median {statistics.median(offs):+.0f} ms, 95% within {offs[int(len(offs) * 0.95) - 1]:+d} ms, "
           f"range {offs[0]:+d}..{offs[-1]:+d} ms ({len(offs)} frames)")
print(f"{name:18s} gl={kv.get('gl')} first_frame={kv.get('paint_med')} s  rss5={kv.get('rss5_mb')} MB "
      f"pss5={kv.get('pss5_mb')} MB  idle_cpu={kv.get('cpu_ns_pct')} % (ticks {kv.get('cpu_pct')} %)  "
      f"wakeups={kv.get('ctx_s')}/s  threads={kv.get('threads')}  top={kv.get('top_threads')}")
print(f"{'':18s} frames in the second: {sec}")
print(f"{'':18s} agent: {agent}")
PYEOF
}

if [ -z "${REPORT_ONLY:-}" ]; then   # REPORT_ONLY=1: print the figures of the last run again
    run velmora-default "" >/dev/null
    run velmora-gl "QSG_RHI_BACKEND=opengl" >/dev/null
fi
echo "desktop benchmark ($(nproc) cores, theme: the default preferences' theme; raw figures in $PEERS_OUT)"
report velmora-default
report velmora-gl
