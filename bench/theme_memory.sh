#!/bin/bash
# Resident memory of the slideshow: the app at 1280x720 under Xvfb (xcb), once with the plain
# clock (the single-colour theme) and once with a built-in theme's slideshow cross-fading every
# 2 s; memory is read 12 s after launch, when several pictures have been shown.
#
#   bench/theme_memory.sh [BUILD_DIR] [THEME]      (defaults: build, Nature)
#
# MEASURE=path picks another copy of measure-desktop.sh. Prints RSS and PSS of both and the difference. Knobs of measure-desktop.sh pass through
# (RUNS=3 IDLE_RUNS=1 IDLE=10 MEM_AT=12 by default here). Needs xvfb, dbus and python3-xlib.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
theme="${2:-Nature}"
cmake --build "$build" --target velmora bench_theme_prefs >/dev/null
app="$build/Velmora/velmora"
export PEERS_OUT="${PEERS_OUT:-/tmp/velmora-bench-themes}" RUNS="${RUNS:-3}" IDLE_RUNS="${IDLE_RUNS:-1}" IDLE="${IDLE:-10}" MEM_AT="${MEM_AT:-12}"
mkdir -p "$PEERS_OUT"
data="$(mktemp -d /tmp/velmora-bench-themes.XXXXXX)"
trap 'rm -rf "$data"' EXIT

run() {   # NAME THEME DELAY
    rm -rf "${data:?}"/* 2>/dev/null || true
    VELMORA_DATA_DIR="$data" "$build/bench/bench_theme_prefs" "$2" "$3"
    "${MEASURE:-$here/measure-desktop.sh}" "QT_QPA_PLATFORM=xcb VELMORA_DATA_DIR=$data VELMORA_ASSETS_DIR=$here/../Assets $app" "$1" \
        >/dev/null 2>"$PEERS_OUT/$1.measure.log"
}
run themes-plain "Single Color Background" 10
run themes-slideshow "$theme" 2
/usr/bin/python3 - "$PEERS_OUT" "$theme" <<'PYEOF'
import json, sys
out, theme = sys.argv[1], sys.argv[2]
plain = json.load(open(f"{out}/themes-plain.json"))["summary"]
show = json.load(open(f"{out}/themes-slideshow.json"))["summary"]
def f(kv, k): return float(kv.get(k) or 0)
print(f"plain clock        rss={plain.get('rss5_mb')} MB pss={plain.get('pss5_mb')} MB")
print(f"slideshow ({theme:7s}) rss={show.get('rss5_mb')} MB pss={show.get('pss5_mb')} MB")
print(f"difference         rss={f(show, 'rss5_mb') - f(plain, 'rss5_mb'):+.1f} MB pss={f(show, 'pss5_mb') - f(plain, 'pss5_mb'):+.1f} MB (limit +25 MB)")
PYEOF
