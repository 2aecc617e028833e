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
  grep -q '<metadata_license>CC0-1.0</metadata_license>' "$file" || fail "no metadata_license CC0-1.0"
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$file" || fail "no project_license GPL-3.0-or-later"
  appstreamcli check-license GPL-3.0-or-later | grep -qx "Free and Open Source: yes" || fail "appstreamcli does not know GPL-3.0-or-later as a free licence"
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
           /usr/share/doc/velmora/copyright /usr/share/doc/velmora/changelog.gz \
           /usr/share/man/man1/velmora-ringer.1.gz \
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

licence)   # licence SOURCE_DIR: LICENSE is the GNU GPL version 3; the README and metainfo say so
  source="$1"
  file="$source/LICENSE"
  [ -f "$file" ] || fail "no LICENSE"
  if [ -f /usr/share/common-licenses/GPL-3 ]; then
    cmp -s "$file" /usr/share/common-licenses/GPL-3 || fail "LICENSE differs from /usr/share/common-licenses/GPL-3"
  else
    for line in "GNU GENERAL PUBLIC LICENSE" "Version 3, 29 June 2007" "TERMS AND CONDITIONS" \
                "END OF TERMS AND CONDITIONS" "How to Apply These Terms to Your New Programs"; do
      grep -qF "$line" "$file" || fail "LICENSE lacks \"$line\""
    done
  fi
  grep -q "GNU General Public License.*version 3 or later" "$source/README.md" || fail "README.md has no licence line"
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$source/packaging/org.velmora.Velmora.metainfo.xml.in" \
    || fail "the metainfo's project_license is not GPL-3.0-or-later"
  echo "LICENSE: GNU GPL version 3"
  ;;

copyright)   # copyright DEB_DIR VERSION SOURCE_DIR: the package's DEP-5 copyright file names every asset
  need dpkg-deb python3
  out="$1"; version="$2"; source="$3"
  deb="$(ls "$out"/velmora_"$version"_*.deb 2>/dev/null | head -n1)"
  [ -n "$deb" ] || fail "no velmora_${version}_<arch>.deb in $out"
  work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
  dpkg-deb -x "$deb" "$work"
  file="$work/usr/share/doc/velmora/copyright"
  [ -f "$file" ] || fail "/usr/share/doc/velmora/copyright missing from the package"
  # The package's assets, as paths of the source tree.
  mapfile -t assets < <(cd "$work/usr/share/velmora" && find Assets/Themes Assets/Fonts -type f | sort)
  [ "${#assets[@]}" -gt 0 ] || fail "no theme pictures or fonts in the package"
  python3 "$(dirname "$0")/dep5.py" "$file" "$source" "${assets[@]}" || fail "the copyright file is incomplete"
  changelog="$work/usr/share/doc/velmora/changelog.gz"
  [ "$(zcat "$changelog" | head -n1 | sed -n 's/^velmora (\([^)]*\)).*/\1/p')" = "$version" ] \
    || fail "the changelog's first entry is not version $version"
  # gzip -n: no file name or time stamp in the header (bytes 4-9 are flags and time).
  [ "$(od -An -tx1 -j3 -N5 "$changelog" | tr -d ' ')" = "0000000000" ] || fail "changelog.gz keeps a name or time stamp"
  ;;

lintian)   # lintian DEB_DIR VERSION: no errors
  need lintian
  out="$1"; version="$2"
  deb="$(ls "$out"/velmora_"$version"_*.deb 2>/dev/null | head -n1)"
  [ -n "$deb" ] || fail "no velmora_${version}_<arch>.deb in $out"
  report="$(lintian --no-cfg --fail-on none --display-info "$deb" 2>&1)" || fail "lintian did not run: $report"
  echo "$report"
  errors="$(echo "$report" | grep '^E: ' || true)"
  [ -z "$errors" ] || fail "lintian errors: $errors"
  ;;

qml-modules)   # qml-modules SOURCE_DIR QMLIMPORTSCANNER QML_DIR DEB_DIR VERSION
  need dpkg dpkg-deb python3
  source="$1"; scanner="$2"; qmldir="$3"; out="$4"; version="$5"
  [ -x "$scanner" ] || { echo "SKIP: no qmlimportscanner"; exit 77; }
  deb="$(ls "$out"/velmora_"$version"_*.deb 2>/dev/null | head -n1)"
  [ -n "$deb" ] || fail "no velmora_${version}_<arch>.deb in $out"
  python3 "$(dirname "$0")/qml-modules.py" "$source" "$scanner" "$qmldir" "$deb" || fail "QML modules without a listed package"
  ;;

*) fail "unknown check $check" ;;
esac
echo "1 passed, 0 failed"
