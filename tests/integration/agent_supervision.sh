#!/bin/bash
# An agent killed with SIGKILL (no app running) is started again by a user systemd manager and
# rings the next alarm on time. Starts `systemd --user` on a private runtime dir for the test;
# where none can start, exits 77 (skipped) with the reason.
#   agent_supervision.sh TEST_BINARY WORK_DIR
set -u
test_bin=$1
work=$2

skip() { echo "SKIP: $*"; exit 77; }
[ -n "${VELMORA_SUPERVISION_NS:-}" ] || rm -rf "$work"

systemd_bin=
for c in /usr/lib/systemd/systemd /lib/systemd/systemd; do
  [ -x "$c" ] && { systemd_bin=$c; break; }
done
[ -n "$systemd_bin" ] || skip "no systemd binary installed"
command -v systemctl >/dev/null || skip "no systemctl"

# A user manager refuses to start unless the machine was booted with systemd (/run/systemd/system).
# Where it was not (containers), the test gives the manager a private /run in its own mount namespace.
if [ ! -d /run/systemd/system ] && [ -z "${VELMORA_SUPERVISION_NS:-}" ]; then
  unshare -m true 2>/dev/null || skip "not booted with systemd and no private mount namespace available (unshare -m)"
  mkdir -p "$work/fakerun/systemd/system"
  exec env VELMORA_SUPERVISION_NS=1 unshare -m --propagation private bash -c \
    'mount --bind "$1/fakerun" /run || exit 77; exec bash "$0" "$2" "$1"' "$0" "$work" "$test_bin"
fi

mkdir -p "$work/run" "$work/config" "$work/home" "$work/data"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus"
export VELMORA_DATA_DIR="$work/data"
unset DBUS_SYSTEM_BUS_ADDRESS

"$systemd_bin" --user >"$work/systemd.log" 2>&1 &
manager=$!
stop_manager() {
  kill -TERM "$manager" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$manager" 2>/dev/null || return; sleep 0.1; done
  kill -KILL "$manager" 2>/dev/null
}
trap stop_manager EXIT

up=
for _ in $(seq 100); do
  if [ -S "$work/run/bus" ] && systemctl --user show-environment >/dev/null 2>&1; then up=1; break; fi
  kill -0 "$manager" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$up" ]; then
  echo "--- systemd --user log"; tail -20 "$work/systemd.log"
  skip "systemd --user did not come up in this sandbox"
fi

# The manager joins its session bus once the bus is up.
onbus=
for _ in $(seq 150); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
       string:org.freedesktop.systemd1 2>/dev/null | grep -q "boolean true"; then onbus=1; break; fi
  sleep 0.1
done
[ -n "$onbus" ] || skip "systemd --user started but did not appear on its session bus"

# What the agent's unit runs with.
systemctl --user set-environment VELMORA_DATA_DIR="$VELMORA_DATA_DIR" VELMORA_ASSETS_DIR="${VELMORA_ASSETS_DIR:-}" \
  VELMORA_AGENT_TEST=1 QT_QPA_PLATFORM=offscreen GST_PLUGIN_FEATURE_RANK="${GST_PLUGIN_FEATURE_RANK:-}" || exit 1

# Through the Qt test runner when the build names it: every function skipped exits 77 as well.
if [ -n "${VELMORA_QTTEST_RUNNER:-}" ]; then
  python3 "$VELMORA_QTTEST_RUNNER" -- "$test_bin"
else
  "$test_bin"
fi
rc=$?
if [ $rc -ne 0 ]; then
  echo "--- unit status"; systemctl --user status velmora-agent.service --no-pager 2>&1 | tail -20
fi
exit $rc
