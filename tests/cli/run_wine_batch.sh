#!/bin/sh
# Runs the Windows build of tessaline-batch under Wine on every sample in
# every style and requires the same files, byte for byte, as the native build
# (viewer pages and their script included).
#   run_wine_batch.sh WINDOWS_EXE NATIVE_EXE
# Works in a fresh temporary folder with its own Wine prefix; the Wine server
# started here is ended on the way out.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
samples=$(cd "$here/../../samples" && pwd)
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
native=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
for f in "$exe" "$native"; do
  [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
done

tmp=$(mktemp -d /tmp/tessaline-batch-wine.XXXXXX)
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  status=$?
  wineserver -k 2>/dev/null || true
  rm -rf "$tmp"
  exit $status
}
trap cleanup EXIT INT TERM

mkdir -p "$tmp/in" "$WINEPREFIX"
cp "$samples"/*.pdb "$tmp/in/"
cd "$tmp"
wineboot -i >/dev/null 2>&1 || true

failed=0
run_case() {
  name=$1
  shift
  mkdir -p "win/$name" "native/$name"
  wine "$exe" -q -o "win/$name" "$@" in/*.pdb </dev/null || { echo "FAIL $name: exit status $?"; failed=1; }
  "$native" -q -o "native/$name" "$@" in/*.pdb
  if diff -r "native/$name" "win/$name" >/dev/null; then
    echo "ok   $name: $(ls "win/$name" | wc -l) files identical"
  else
    echo "FAIL $name: the Windows build writes other bytes"
    diff -rq "native/$name" "win/$name" || true
    failed=1
  fi
}
# Each with the viewer pages and their shared script.
run_case ball-and-stick --viewer --max-bond-length 1.7 --anchor-atoms --anchor-bonds --link-html
run_case stick --viewer --style stick --no-conect --max-bond-length 1.9 --hide-hydrogens --anchor-bonds
run_case space-filling --viewer --style space-filling --max-bond-length 1.7 --anchor-atoms
run_case ribbons --viewer --style ribbons --max-bond-length 1.7 --only vrml,text

# A failed input: the message names it, the run goes on, the status is 1.
status=0
wine "$exe" -o win/ball-and-stick missing.pdb in/small02.pdb </dev/null 2>err.txt || status=$?
if [ "$status" -eq 1 ] && grep -q "^tessaline-batch: missing.pdb: cannot open" err.txt; then
  echo "ok   a missing input: status 1 and its message"
else
  echo "FAIL a missing input: status $status"; cat err.txt; failed=1
fi
exit $failed
