#!/bin/sh
# Opens one world in the VRML browser under a virtual display, saves a
# screenshot, and fails when the browser logs any warning or error.
# usage: view_world.sh <world.wrl> <picture.png>
set -u
world=$1
picture=$2
command -v view3dscene >/dev/null && command -v xvfb-run >/dev/null || {
  echo "view3dscene or xvfb-run is not installed (tools/packages/vrml.txt)"
  exit 77
}
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
rm -f "$picture"
XDG_CONFIG_HOME=$config timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" \
  view3dscene --hide-extras --hide-menu "$world" --screenshot 0 "$picture" >"$config/stdout" 2>&1
status=$?
log=$config/view3dscene/view3dscene.log
cat "$config/stdout"
[ $status -eq 0 ] || { echo "view3dscene exited with $status"; exit 1; }
[ -f "$log" ] || { echo "view3dscene wrote no log"; exit 1; }
# The browser warns about its own settings file on every start; that line
# says nothing about the world.
problems=$(grep -i -E 'warning|error' "$log" "$config/stdout" | grep -v "Using ApplicationConfig('view3dscene.conf')")
if [ -n "$problems" ]; then
  echo "$problems"
  exit 1
fi
[ -s "$picture" ] || { echo "no screenshot"; exit 1; }
echo "ok: $world"
