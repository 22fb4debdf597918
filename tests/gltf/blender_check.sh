#!/bin/sh
# Blender (in the background) imports the largest sample's .glb, ball and
# stick with distance bonds and anchors, and finds the world's balls and
# sticks in it (blender_import.py).
#   blender_check.sh BATCH SOURCE_FOLDER [OUT_FOLDER]
set -eu
batch=$1 source=$2
command -v blender >/dev/null || { echo "Blender is not installed (tools/packages/gltf.txt)"; exit 77; }
if [ $# -ge 3 ]; then
  out=$3
  rm -rf "$out" && mkdir -p "$out"
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
"$batch" -q -o "$out" --only vrml,glb --max-bond-length 1.7 --anchor-atoms --anchor-bonds --link-html \
  "$source/samples/big4999.pdb"
status=0
blender -b --factory-startup --python-exit-code 1 --python "$source/tests/gltf/blender_import.py" -- \
  "$out/big4999.glb" "$out/big4999.wrl" >"$out/blender.log" 2>&1 || status=$?
grep -v "^Blender [0-9]" "$out/blender.log"
exit $status
