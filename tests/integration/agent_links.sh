#!/bin/bash
# The agent loads Qt Core, Qt DBus and SQLite only (the sound plays in velmora-ringer).
#   agent_links.sh AGENT_BINARY
set -u
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p') || exit 1
echo "$needed"
extra=$(echo "$needed" | grep -E '^libQt|^libQCoro|^libGL|^libX|^libgst|^libpulse' | grep -vE '^libQt6(Core|DBus)\.so')
if [ -n "$extra" ]; then
  echo "not allowed in the agent: $extra"
  exit 1
fi
echo "$needed" | grep -q '^libsqlite3\.so' || { echo "no SQLite?"; exit 1; }
