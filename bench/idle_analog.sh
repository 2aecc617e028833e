#!/bin/bash
# Idle CPU of the real app showing the analog dial with a second hand, at 1280x720 under Xvfb
# (xcb platform), measured by measure-desktop.sh over 60 s, between cross-fades: behind the dial
# the plain black background, or with PICTURE=1 one theme picture that is never cross-faded.
#   bench/idle_analog.sh [BUILD_DIR]      (default: build)
# Prints the figures line (cpu_ns_pct is the share of one core; target < 0.5 %). Knobs of
# measure-desktop.sh pass through (RUNS, IDLE_RUNS, IDLE ...). Needs xvfb, dbus and python3-xlib.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
app="$build/Velmora/velmora"
seed="$build/bench/bench_idle_analog"
[ -x "$app" ] || { echo "no $app: build first (cmake --build $build)" >&2; exit 2; }
[ -x "$seed" ] || cmake --build "$build" --target bench_idle_analog >/dev/null
export PEERS_OUT="${PEERS_OUT:-/tmp/velmora-bench-analog}"
export PEERS_SCREEN="${PEERS_SCREEN:-1280x720x24}"
mkdir -p "$PEERS_OUT"
data="$(mktemp -d /tmp/velmora-bench-analog-data.XXXXXX)"
trap 'rm -rf "$data"' EXIT
picture=()
[ "${PICTURE:-0}" = 1 ] && picture=("$(ls "$here"/../Assets/Themes/Nature/*.jpg | head -n 1)")
"$seed" seed "$data" "${picture[@]}" >/dev/null
"$here/measure-desktop.sh" \
  "QT_QPA_PLATFORM=xcb VELMORA_DATA_DIR=$data VELMORA_ASSETS_DIR=$here/../Assets VELMORA_DEVICE_FAMILY=desktop $app" \
  "velmora-analog$([ "${PICTURE:-0}" = 1 ] && echo -picture)"
