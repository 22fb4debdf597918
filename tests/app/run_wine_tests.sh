#!/bin/sh
# Runs the dialog program in real windows under Wine and Xvfb, driven by
# tessaline_driver, and compares its files with what the core writes.
#   run_wine_tests.sh MINGW_BUILD_DIR REFERENCE_WRITER [PICTURES_DIR]
# With TESSALINE_BATCH set to the batch tool, its files are compared too.
# Everything lives in a fresh temporary folder with its own Wine prefix and
# X display; every process started here is ended by its own id on the way out.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
samples=$(cd "$here/../../samples" && pwd)
build=$(cd "$1" && pwd)
writer=$2
pictures=${3:-}
exe="$build/app/Tessaline.exe"
driver="$build/tests/app/driver/tessaline_driver.exe"
for f in "$exe" "$driver" "$writer"; do
  [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
done

tmp=$(mktemp -d /tmp/tessaline-wine.XXXXXX)
xvfb_pid=""
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  status=$?
  trap - EXIT INT TERM
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
  exit $status
}
trap cleanup EXIT INT TERM

# Linux path to the name Wine gives it on drive Z:.
win() { printf 'Z:%s' "$1" | tr / '\\'; }

# Inputs: a small ligand with CONECT records and one hydrogen added 1 A from
# a carbon (so that Hide Hydrogens shows), under two names; the same with an
# atom serial above 4999 on line 21, which stops the dialog's read there.
mkdir -p "$tmp/work/out" "$tmp/ref" "$tmp/pictures"
{
  sed -n '1,36p' "$samples/small02.pdb"
  echo "HETATM   37  H1  336  3001     188.085 131.704  33.595  1.00 22.10           H"
  sed -n '37,$p' "$samples/small02.pdb"
} > "$tmp/work/1abc.pdb"
cp "$tmp/work/1abc.pdb" "$tmp/work/model.wrl"
{
  sed -n '1,20p' "$tmp/work/1abc.pdb"
  echo "HETATM 6000  C99 336  3001     188.000 131.000  33.000  1.00 22.10           C"
  sed -n '21,$p' "$tmp/work/1abc.pdb"
} > "$tmp/work/big.pdb"
# The same packed with gzip, and under a name with an accent.
gzip -c "$tmp/work/1abc.pdb" > "$tmp/work/packed.pdb.gz"
cp "$tmp/work/1abc.pdb" "$tmp/work/molécule.pdb"
# And 200 carbon atoms at one place: with a maximum bond length every two
# are bonded, and the reports would list billions of dihedrals.
awk 'BEGIN { for (i = 1; i <= 200; i++) printf "HETATM%5d  C1  336  3001     188.000 131.000  33.000  1.00 22.10           C\n", i }' \
  > "$tmp/work/crowd.pdb"

# What the core writes for each group of settings the driver sets:
# conect,maxlen,length,mode,atoms,bonds,hide,link and the report's path.
reference() {
  "$writer" "$tmp/work/${4:-1abc}.pdb" "$2" "$3" "$tmp/ref/$1.wrl" "$tmp/ref/$1.htm" "$tmp/ref/$1.txt"
}
reference default 1,0,1.7,0,0,0,0,0 'Z:\work\1abc.htm'
reference noconect 0,0,1.7,0,0,0,0,0 'Z:\work\1abc.htm'
reference custom 0,1,1.45,1,1,1,1,1 'Z:\work\1abc.htm'
reference scene 0,1,1.45,1,1,1,1,1 'Z:\work\out\scene.htm'
reference badnumber 0,1,1.45,0,1,1,1,1 'Z:\work\1abc.htm'
reference showh 0,1,1.45,1,1,1,0,1 'Z:\work\1abc.htm'
reference stopped 1,0,1.7,0,0,0,0,0 'Z:\work\big.htm' big
reference accent 1,0,1.7,0,1,0,0,1 'Z:\work\molécule.htm' molécule

# The batch front end, when built, must write the same files for the same
# settings: the dialog, the batch tool and the core then agree three ways.
if [ -n "${TESSALINE_BATCH:-}" ]; then
  batch_case() {
    name=$1
    shift
    mkdir -p "$tmp/batch/$name"
    "$TESSALINE_BATCH" -q "$@" "$tmp/work/1abc.pdb"
    for ext in wrl htm txt; do
      found=$(find "$tmp/batch/$name" -name "*.$ext")
      cmp "$found" "$tmp/ref/$name.$ext" || { echo "tessaline-batch differs for $name.$ext" >&2; exit 1; }
    done
  }
  anchors="--anchor-atoms --anchor-bonds --link-html --hide-hydrogens"
  batch_case default -o "$tmp/batch/default"
  batch_case noconect -o "$tmp/batch/noconect" --no-conect
  batch_case custom -o "$tmp/batch/custom" --no-conect --max-bond-length 1.45 --style stick $anchors
  batch_case scene --vrml-out "$tmp/batch/scene/scene.wrl" --no-conect --max-bond-length 1.45 \
    --style stick $anchors
  batch_case badnumber -o "$tmp/batch/badnumber" --no-conect --max-bond-length 1.45 $anchors
  echo "tessaline-batch writes the same files as the core for every case"
fi

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$tmp/display")"

start=$(date +%s)
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
echo "Wine prefix ready in $(( $(date +%s) - start )) s"

set +e
# The driver runs in a desktop window drawn by Wine itself, so that captions
# show without a window manager.
timeout 240 wine explorer /desktop=tessaline,800x600 "$driver" "$(win "$exe")" "$(win "$tmp/work")" "$(win "$tmp/ref")" \
  ${pictures:+"$(win "$tmp/pictures")"} >"$tmp/driver.log" 2>"$tmp/wine.log"
# The desktop window need not pass the driver's exit code on: its last line
# tells. Passed checks are counted, the rest shown; on failure everything,
# Wine's own notes (such as the volume label of Z:) included.
result=1
[ "$(tail -n 1 "$tmp/driver.log" | tr -d '\r')" = "0 failure(s)" ] && result=0
echo "$(grep -c '^ok - ' "$tmp/driver.log") checks passed in real windows"
if [ $result -eq 0 ]; then
  grep -v '^ok - ' "$tmp/driver.log"
else
  cat "$tmp/driver.log" "$tmp/wine.log"
fi
set -e
echo "Wine tests took $(( $(date +%s) - start )) s"

if [ -n "$pictures" ] && [ $result -eq 0 ]; then
  mkdir -p "$pictures"
  for shot in "$tmp"/pictures/*.bmp; do
    [ -f "$shot" ] && convert "$shot" "$pictures/app-$(basename "$shot" .bmp).png"
  done
fi
exit $result
