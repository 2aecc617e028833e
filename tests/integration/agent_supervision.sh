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

# Every call to the manager is bounded: a stuck manager fails the test, it never hangs it.
sctl() { timeout -k 2 15 systemctl --user "$@"; }

# The manager names its units' control groups after the group it starts in: two managers started
# in the same group (tests of other builds running at the same time) would share
# app.slice/velmora-agent.service, and stopping one's agent would kill the other's. Each run
# starts its manager in a control group of its own (in every hierarchy that tracks processes).
cgroups=()
for tree in /sys/fs/cgroup/unified:0: /sys/fs/cgroup/systemd:name=systemd /sys/fs/cgroup:0:; do
  root=${tree%%:*} key=${tree#*:}
  [ -f "$root/cgroup.procs" ] || continue
  if [ "$key" = 0: ]; then own=$(sed -n 's/^0:://p' /proc/self/cgroup); else own=$(sed -n "s/^[0-9]*:$key://p" /proc/self/cgroup); fi
  [ -n "$own" ] || continue
  group="$root${own%/}/velmora-supervision-$$"
  mkdir -p "$group" 2>/dev/null && echo $$ >"$group/cgroup.procs" 2>/dev/null && cgroups+=("$group")
done
[ ${#cgroups[@]} -gt 0 ] || echo "note: no control group of its own; a test of another build running now may disturb this one"

"$systemd_bin" --user >"$work/systemd.log" 2>&1 &
manager=$!
# The manager goes for sure, and whatever it started with it (the agent, its ringer, the bus):
# every process left in this run's control groups, by pid.
stop_manager() {
  sctl stop velmora-agent.service >/dev/null 2>&1
  kill -TERM "$manager" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$manager" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$manager" 2>/dev/null
  wait "$manager" 2>/dev/null
  for group in "${cgroups[@]}"; do
    for p in $(find "$group" -name cgroup.procs -exec cat {} + 2>/dev/null); do
      [ "$p" != $$ ] && kill -KILL "$p" 2>/dev/null
    done
  done
  sleep 0.2
  for group in "${cgroups[@]}"; do
    echo $$ >"$(dirname "$group")/cgroup.procs" 2>/dev/null
    find "$group" -depth -type d -exec rmdir {} + 2>/dev/null
  done
}
trap stop_manager EXIT

up=
for _ in $(seq 100); do
  if [ -S "$work/run/bus" ] && sctl show-environment >/dev/null 2>&1; then up=1; break; fi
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
sctl set-environment VELMORA_DATA_DIR="$VELMORA_DATA_DIR" VELMORA_ASSETS_DIR="${VELMORA_ASSETS_DIR:-}" \
  VELMORA_AGENT_TEST=1 QT_QPA_PLATFORM=offscreen GST_PLUGIN_FEATURE_RANK="${GST_PLUGIN_FEATURE_RANK:-}" \
  QT_LOGGING_RULES="velmora.*.debug=true" || exit 1
# The agent's output goes to a file of the test (there is no journal here), added to the unit
# the app writes without changing it.
mkdir -p "$XDG_CONFIG_HOME/systemd/user/velmora-agent.service.d"
printf '[Service]\nStandardOutput=append:%s\nStandardError=append:%s\n' "$work/agent.log" "$work/agent.log" \
  >"$XDG_CONFIG_HOME/systemd/user/velmora-agent.service.d/test-log.conf"

# Through the Qt test runner when the build names it: every function skipped exits 77 as well.
# Bounded, so that a stuck test still leaves time for the report below.
if [ -n "${VELMORA_QTTEST_RUNNER:-}" ]; then
  timeout -k 5 150 python3 "$VELMORA_QTTEST_RUNNER" -- "$test_bin"
else
  timeout -k 5 150 "$test_bin"
fi
rc=$?
if [ $rc -ne 0 ] && [ $rc -ne 77 ]; then
  [ $rc -eq 124 ] && echo "FAIL: the test program did not end within 150 s"
  echo "--- unit status"; sctl status velmora-agent.service --no-pager 2>&1 | tail -20
  echo "--- agent log"; tail -40 "$work/agent.log" 2>/dev/null
  echo "--- systemd --user log"; tail -20 "$work/systemd.log"
  if [ ${#cgroups[@]} -gt 0 ]; then
    echo "--- processes of this run"
    ps -o pid,ppid,stat,etime,wchan:24,args -p "$(find "${cgroups[0]}" -name cgroup.procs -exec cat {} + | paste -sd,)" 2>/dev/null
  fi
fi
exit $rc
