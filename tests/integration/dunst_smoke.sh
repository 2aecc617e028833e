#!/usr/bin/env bash
# Smoke test against a real notification daemon: dunst under Xvfb on a private session bus.
# Usage: dunst_smoke.sh SESSION_CONF TEST_APP DATA_DIR   (exit 77: dunst or Xvfb missing)
set -euo pipefail
conf="$1"; test_app="$2"; data="$3"
for tool in dunst dunstctl Xvfb dbus-run-session gdbus; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
rm -rf "$data"; mkdir -p "$data"
export VELMORA_DATA_DIR="$data"
mkdir -p "$work/config/dunst"
printf '[global]\n  font = Monospace 8\n' > "$work/config/dunst/dunstrc"
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run"; mkdir -p -m 700 "$XDG_RUNTIME_DIR"

exec 3<> "$work/displayfd" || true
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  num="$(head -n1 "$work/displayfd" 2>/dev/null || true)"
  [ -n "$num" ] && break
  sleep 0.1
done
[ -n "${num:-}" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$num"

dbus-run-session --config-file="$conf" -- bash -c '
  set -euo pipefail
  timeout 20 gdbus wait --session --activate org.freedesktop.Notifications --timeout 15
  "$0" toast 2 "Smoke alarm" "from velmora-agent"
  for _ in $(seq 1 150); do
    n="$(dunstctl count displayed 2>/dev/null || echo 0)"
    [ "$n" -ge 1 ] && break
    sleep 0.1
  done
  n="$(dunstctl count displayed)"
  echo "displayed notifications: $n"
  [ "$n" -ge 1 ]
  dunstctl close-all
  for _ in $(seq 1 50); do
    [ "$(dunstctl count history)" -ge 1 ] && break
    sleep 0.1
  done
  dunstctl history | grep -q "Smoke alarm"
  echo "1 passed, 0 failed"
' "$test_app"
