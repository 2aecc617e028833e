#!/usr/bin/env bash
# Checks of the installed files and the Debian package (label packaging).
# Usage: checks.sh CHECK ARGS...   Exit 77 (a visible skip) when a tool the check needs is missing.
set -euo pipefail
check="$1"; shift

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool not installed"; exit 77; }
  done
}
fail() { echo "FAIL: $*" >&2; exit 1; }

# The value of KEY in a desktop entry's main group.
desktop_value() { sed -n "s/^$2=//p" "$1" | head -n1; }

case "$check" in
install)   # install BUILD_DIR PREFIX: a fresh install into a temporary prefix
  build="$1"; prefix="$2"
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  echo "installed into $prefix"
  ;;

desktop-files)   # desktop-files PREFIX
  need desktop-file-validate
  prefix="$1"
  files=("$prefix/share/applications/org.velmora.Velmora.desktop" "$prefix/etc/xdg/autostart/velmora-agent.desktop")
  for f in "${files[@]}"; do
    [ -f "$f" ] || fail "$f not installed"
    out="$(desktop-file-validate "$f" 2>&1)" || fail "$f: $out"
    [ -z "$out" ] || fail "$f: $out"
    [ "$(desktop_value "$f" Icon)" = "org.velmora.Velmora" ] || fail "$f: Icon is not org.velmora.Velmora"
    echo "valid: $f"
  done
  autostart="$prefix/etc/xdg/autostart/velmora-agent.desktop"
  [ "$(desktop_value "$autostart" X-GNOME-HiddenUnderSystemd)" = "true" ] || fail "the autostart entry shows under systemd too"
  [ "$(desktop_value "$autostart" Exec)" = "$prefix/bin/velmora-agent" ] || fail "autostart Exec does not name $prefix/bin/velmora-agent"
  unit="$prefix/lib/systemd/user/velmora-agent.service"
  grep -qx "ExecStart=$prefix/bin/velmora-agent" "$unit" || fail "$unit does not start $prefix/bin/velmora-agent"
  grep -qx "Exec=$prefix/bin/velmora-agent" "$prefix/share/dbus-1/services/org.velmora.Agent1.service" \
    || fail "the agent's D-Bus service file does not start $prefix/bin/velmora-agent"
  # D-Bus activation of the app: the desktop file's name is the bus name its service file starts.
  app="$prefix/share/applications/org.velmora.Velmora.desktop"
  if [ "$(desktop_value "$app" DBusActivatable)" = "true" ]; then
    service="$prefix/share/dbus-1/services/org.velmora.Velmora.service"
    grep -qx "Name=org.velmora.Velmora" "$service" || fail "$service does not name org.velmora.Velmora"
    grep -qx "Exec=$prefix/bin/velmora" "$service" || fail "$service does not start $prefix/bin/velmora"
  fi
  ;;

metainfo)   # metainfo PREFIX VERSION: no errors, no warnings (missing screenshots aside)
  need appstreamcli
  prefix="$1"; version="$2"
  file="$prefix/share/metainfo/org.velmora.Velmora.metainfo.xml"
  [ -f "$file" ] || fail "$file not installed"
  report="$(appstreamcli validate --no-net --pedantic --format yaml "$file" 2>&1)" || { echo "$report"; fail "appstreamcli rejected $file"; }
  echo "$report"
  # Each issue is a "- tag: …" line followed by its "severity: …" line.
  bad="$(echo "$report" | awk '/^- tag:/ {tag=$3} /^ *severity:/ {if (($2=="error" || $2=="warning") && tag !~ /screenshot/) print tag}')"
  [ -z "$bad" ] || fail "metainfo issues: $bad"
  grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" "$file" || fail "no release $version with a date"
  grep -q '<launchable type="desktop-id">org.velmora.Velmora.desktop</launchable>' "$file" || fail "no launchable desktop id"
  for b in velmora velmora-agent; do grep -q "<binary>$b</binary>" "$file" || fail "does not provide $b"; done
  ;;

start)   # start PREFIX: the installed app loads its main page from the prefix's files, offscreen
  prefix="$1"
  data="$(mktemp -d)"; trap 'rm -rf "$data"' EXIT
  mkdir -m 700 "$data/run"
  # No session bus (XDG_RUNTIME_DIR/bus is the fallback address): no running velmora takes over.
  out="$(env -u VELMORA_ASSETS_DIR -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$data/run" \
         VELMORA_DATA_DIR="$data/data" VELMORA_NO_AGENT_START=1 VELMORA_QUIT_AFTER_LOAD=1 \
         QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/velmora" 2>&1)" || { echo "$out"; fail "velmora did not start and quit"; }
  echo "$out"
  echo "$out" | grep -q "main page loaded" || fail "no main page"
  ! echo "$out" | grep -Ei "is not installed|failed to load|qml.*error" || fail "QML errors while loading"
  ;;

wm-class)   # wm-class PREFIX: StartupWMClass is the class X11 sees on the window
  need Xvfb xprop xwininfo
  prefix="$1"
  desktop="$prefix/share/applications/org.velmora.Velmora.desktop"
  expected="$(desktop_value "$desktop" StartupWMClass)"
  [ -n "$expected" ] || fail "no StartupWMClass in $desktop"
  work="$(mktemp -d)"
  app_pid=""; xvfb_pid=""
  trap '[ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
  exec 3<> "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  num=""
  for _ in $(seq 1 100); do
    num="$(head -n1 "$work/displayfd" 2>/dev/null || true)"
    [ -n "$num" ] && break
    sleep 0.1
  done
  [ -n "$num" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
  export DISPLAY=":$num"
  mkdir -m 700 "$work/run"
  env -u VELMORA_ASSETS_DIR -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/run" \
    VELMORA_DATA_DIR="$work/data" VELMORA_NO_AGENT_START=1 \
    "$prefix/bin/velmora" >"$work/app.log" 2>&1 &
  app_pid=$!
  class=""
  for _ in $(seq 1 300); do
    for w in $(xwininfo -root -tree | awk '/"Velmora":/ {print $1}'); do
      line="$(xprop -id "$w" WM_CLASS 2>/dev/null || true)"
      case "$line" in *" = "*) class="$(echo "$line" | sed 's/.*= "[^"]*", "\([^"]*\)".*/\1/')";; esac
      [ -n "$class" ] && break 2
    done
    sleep 0.1
  done
  [ -n "$class" ] || { cat "$work/app.log"; fail "no window with a WM_CLASS"; }
  echo "WM_CLASS class: $class, StartupWMClass: $expected"
  [ "$class" = "$expected" ] || fail "StartupWMClass $expected does not match the window's class $class"
  # The icon may be set a moment after the class: wait for it.
  icon=""
  for _ in $(seq 1 100); do
    if xprop -id "$w" _NET_WM_ICON 2>/dev/null | grep -q "Icon ("; then icon=yes; break; fi
    sleep 0.1
  done
  [ -n "$icon" ] || fail "the window has no icon"
  ;;

man-pages)   # man-pages PREFIX ON|OFF: a page per program, naming every option of its --help
  prefix="$1"; built="$2"
  [ "$built" = "ON" ] || { echo "SKIP: help2man not installed when configured: no man pages"; exit 77; }
  for prog in velmora velmora-agent; do
    page="$prefix/share/man/man1/$prog.1.gz"
    [ -f "$page" ] || fail "$page not installed"
    text="$(zcat "$page")"
    for opt in -h --help -v --version VELMORA_DATA_DIR VELMORA_ASSETS_DIR services.conf; do
      # groff escapes the minus signs of options.
      echo "$text" | sed 's/\\-/-/g' | grep -qF -- "$opt" || fail "$page does not name $opt"
    done
    echo "ok: $page"
  done
  ;;

deb)   # deb CPACK_CONFIG OUT_DIR: builds the package into OUT_DIR
  need dpkg-deb dpkg-shlibdeps
  config="$1"; out="$2"
  rm -rf "$out"; mkdir -p "$out"
  cpack --config "$config" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail "cpack failed"; }
  ls "$out"/velmora_*_*.deb
  ;;

deb-contents)   # deb-contents OUT_DIR VERSION BUILD_DIR SOURCE_DIR
  need dpkg-deb readelf strings
  out="$1"; version="$2"; build="$3"; source="$4"
  deb="$(ls "$out"/velmora_"$version"_*.deb 2>/dev/null | head -n1)"
  [ -n "$deb" ] || fail "no velmora_${version}_<arch>.deb in $out"
  files="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|')"
  for f in /usr/bin/velmora /usr/bin/velmora-agent /usr/bin/velmora-ringer \
           /usr/share/applications/org.velmora.Velmora.desktop \
           /usr/share/metainfo/org.velmora.Velmora.metainfo.xml \
           /usr/share/icons/hicolor/scalable/apps/org.velmora.Velmora.svg \
           /usr/share/icons/hicolor/16x16/apps/org.velmora.Velmora.png \
           /usr/share/icons/hicolor/512x512/apps/org.velmora.Velmora.png \
           /usr/lib/systemd/user/velmora-agent.service \
           /usr/share/dbus-1/services/org.velmora.Agent1.service \
           /usr/share/dbus-1/services/org.velmora.Velmora.service \
           /etc/xdg/autostart/velmora-agent.desktop \
           /usr/share/velmora/Assets/; do
    echo "$files" | grep -qx -- "$f" || fail "$f missing from the package"
  done
  outside="$(echo "$files" | grep -v -e '^/$' -e '^/usr/' -e '^/etc/$' -e '^/etc/xdg/' || true)"
  [ -z "$outside" ] || fail "files outside /usr and /etc/xdg: $outside"
  info="$(dpkg-deb -I "$deb")"
  depends="$(echo "$info" | sed -n 's/^ Depends: //p')"
  for m in qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates \
           qml6-module-qtqml-workerscript libqt6svg6 gstreamer1.0-plugins-good libqt6core6; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$m" || fail "Depends does not name $m"
  done
  echo "$info" | grep -q '^ Recommends: .*gnome-keyring' || fail "no Secret Service provider in Recommends"
  dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/xdg/autostart/velmora-agent.desktop \
    || fail "the autostart entry is not a conffile"
  dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./postinst | grep -q 'deb-systemd-helper --user enable "$unit"' \
    || fail "postinst does not enable the user unit"
  ! dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./postrm | grep -E 'rm .*(home|\.local|\$HOME)' || fail "postrm removes user data"
  work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
  dpkg-deb -x "$deb" "$work"
  grep -qx "ExecStart=/usr/bin/velmora-agent" "$work/usr/lib/systemd/user/velmora-agent.service" || fail "the unit does not start /usr/bin/velmora-agent"
  for b in "$work"/usr/bin/*; do
    paths="$(readelf -d "$b" | grep -E 'RPATH|RUNPATH' || true)"
    [ -z "$paths" ] || fail "$(basename "$b") has a library path: $paths"
    for dir in "$build" "$source"; do
      ! strings "$b" | grep -F -- "$dir" || fail "$(basename "$b") names $dir"
    done
    echo "clean: $(basename "$b")"
  done
  ;;

*) fail "unknown check $check" ;;
esac
echo "1 passed, 0 failed"
