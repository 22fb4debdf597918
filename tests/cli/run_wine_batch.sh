#!/bin/sh
# Runs the Windows build of tessaline-batch under Wine on every sample (PDB,
# mmCIF and gzip-packed) in every style and requires the same files, byte for byte, as the native build
# (viewer pages and their script, and glTF binary files, included); lists,
# shards and the log too.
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
cp "$samples"/*.pdb "$samples"/*.cif "$samples"/*.gz "$tmp/in/"
gzip -n -c "$samples/small02.pdb" >"$tmp/in/pdb1abc.ent.gz"
cd "$tmp"
wineboot -i >/dev/null 2>&1 || true

failed=0
run_case() {
  name=$1
  shift
  mkdir -p "win/$name" "native/$name"
  wine "$exe" -q -o "win/$name" "$@" in/* </dev/null || { echo "FAIL $name: exit status $?"; failed=1; }
  "$native" -q -o "native/$name" "$@" in/*
  if diff -r "native/$name" "win/$name" >/dev/null; then
    echo "ok   $name: $(ls "win/$name" | wc -l) files identical"
  else
    echo "FAIL $name: the Windows build writes other bytes"
    diff -rq "native/$name" "win/$name" || true
    failed=1
  fi
}
# Each with the viewer pages and their shared script, and the glTF binary files.
run_case ball-and-stick --viewer --max-bond-length 1.7 --anchor-atoms --anchor-bonds --link-html --only vrml,html,text,glb
run_case stick --viewer --style stick --no-conect --max-bond-length 1.9 --hide-hydrogens --anchor-bonds --only vrml,html,text,glb
run_case space-filling --viewer --style space-filling --max-bond-length 1.7 --anchor-atoms --only vrml,html,text,glb
run_case ribbons --viewer --style ribbons --max-bond-length 1.7 --only vrml,text,glb

# A failed input: the message names it, the run goes on, the status is 1.
status=0
wine "$exe" -o win/ball-and-stick missing.pdb in/small02.pdb </dev/null 2>err.txt || status=$?
if [ "$status" -eq 1 ] && grep -q "^tessaline-batch: missing.pdb: cannot open" err.txt; then
  echo "ok   a missing input: status 1 and its message"
else
  echo "FAIL a missing input: status $status"; cat err.txt; failed=1
fi
# A cut-short packed input: the same message as the native build's, with its line.
head -c 1000 in/il2_mmcif.cif.gz >cut.cif.gz
status=0
wine "$exe" -q cut.cif.gz </dev/null 2>err.txt || status=$?
"$native" -q cut.cif.gz 2>native-err.txt || true
if [ "$status" -eq 1 ] && grep -q "^tessaline-batch: cut.cif.gz: line [0-9]*: truncated gzip data" err.txt &&
  tr -d '\r' <err.txt | cmp -s - native-err.txt && [ ! -e cut.wrl ]; then
  echo "ok   a cut-short gzip input: status 1 and the native build's message"
else
  echo "FAIL a cut-short gzip input: status $status"; cat err.txt native-err.txt; failed=1
fi
# Names of any characters: accented and Cyrillic files and folders, beside
# the input and into a folder, the same bytes as the native build writes.
mkdir -p "names/Données" "names/Молекулы" "names/Выход" "native-names/Données" "native-names/Молекулы" "native-names/Выход"
for d in names native-names; do
  cp in/small02.pdb "$d/Données/a.pdb"
  cp in/small02.pdb "$d/café.pdb"
  cp in/pept.pdb "$d/Молекулы/молекула.pdb"
  cp in/pept.pdb "$d/молекула.пдб"
done
status=0
(cd names && wine "$exe" -q Données/a.pdb café.pdb Молекулы/молекула.pdb молекула.пдб </dev/null &&
  wine "$exe" -q -o Выход café.pdb Молекулы/молекула.pdb </dev/null) 2>err.txt || status=$?
(cd native-names && "$native" -q Données/a.pdb café.pdb Молекулы/молекула.pdb молекула.пдб &&
  "$native" -q -o Выход café.pdb Молекулы/молекула.pdb)
if [ "$status" -eq 0 ] && [ -f "names/Выход/café.wrl" ] && [ -f "names/молекула.wrl" ] && diff -r native-names names >/dev/null; then
  echo "ok   accented and Cyrillic names: $(find names -name '*.wrl' | wc -l) worlds where the native build writes them"
else
  echo "FAIL accented and Cyrillic names: status $status"; cat err.txt; diff -rq native-names names || true; failed=1
fi

# A folder tree with -r, one job and two at once: the files under UTF-8 folder
# names in the same order, with the same messages and bytes as the native build.
mkdir -p "tree/Données/Молекулы"
cp in/pept.pdb "tree/Données/Молекулы/молекула.PDB"
cp in/small02.pdb "tree/Données/a.ent"
cp in/il2.pdb tree/b.pdb
: >"tree/Données/empty.pdb"
echo notes >tree/notes.txt
mkdir -p native-tree
"$native" -r -o native-tree tree 2>native-tree.err || true
sed 's/, [0-9.]* s$//' native-tree.err >native-tree.msg
for jobs in 1 2; do
  mkdir -p "win-tree-$jobs"
  status=0
  wine "$exe" -r -j "$jobs" -o "win-tree-$jobs" tree </dev/null 2>"win-tree-$jobs.err" || status=$?
  tr -d '\r' <"win-tree-$jobs.err" | tr '\\' / | sed 's/, [0-9.]* s$//' >"win-tree-$jobs.msg"
  if [ "$status" -eq 0 ] && [ -f "win-tree-$jobs/молекула.wrl" ] && diff -r native-tree "win-tree-$jobs" >/dev/null &&
    cmp -s native-tree.msg "win-tree-$jobs.msg"; then
    echo "ok   -r -j $jobs: $(ls "win-tree-$jobs" | wc -l) files and the messages of the native build"
  else
    echo "FAIL -r -j $jobs: status $status"; diff native-tree.msg "win-tree-$jobs.msg" || true
    diff -rq native-tree "win-tree-$jobs" || true; failed=1
  fi
done

# Names that differ only in letter case reach the same file on Windows: an
# input MODEL.WRL is not replaced by its world MODEL.wrl, nor the outputs of
# a.pdb by those of A.pdb in one folder.
mkdir -p case/out native-case
cp in/small02.pdb case/MODEL.WRL
cp in/small02.pdb case/a.pdb
cp in/pept.pdb case/A.pdb
cp in/small02.pdb native-case/a.pdb
"$native" -q -o native-case native-case/a.pdb
status=0
(cd case && wine "$exe" -q MODEL.WRL </dev/null) 2>err.txt || status=$?
if [ "$status" -eq 1 ] && cmp -s case/MODEL.WRL in/small02.pdb && [ "$(ls case | wc -l)" -eq 4 ] &&
  tr -d '\r' <err.txt | grep -qx "tessaline-batch: MODEL.WRL: the world MODEL.wrl would overwrite the input itself"; then
  echo "ok   an input MODEL.WRL: refused, kept and status 1"
else
  echo "FAIL an input MODEL.WRL: status $status"; cat err.txt; ls case; failed=1
fi
status=0
(cd case && wine "$exe" -q -o out a.pdb A.pdb </dev/null) 2>err.txt || status=$?
if [ "$status" -eq 1 ] && diff -r native-case/ case/out/ -x a.pdb >/dev/null && [ "$(ls case/out | wc -l)" -eq 3 ] &&
  tr -d '\r' <err.txt | grep -qx 'tessaline-batch: A.pdb: the world out\\A.wrl would overwrite the output of a.pdb'; then
  echo "ok   inputs a.pdb and A.pdb into one folder: the second refused, the outputs of the first kept"
else
  echo "FAIL inputs a.pdb and A.pdb into one folder: status $status"; cat err.txt; ls case/out; failed=1
fi

# Ctrl-C mid-write (Wine turns SIGINT into the console's Ctrl-C event) ends
# the run and removes every temporary being written (one per job), though
# they are still open.
mkdir -p interrupt/out
awk 'BEGIN { for (k = 0; k < 30000; ++k)
  printf "ATOM  %5d  C   MOL A   1    %8.3f%8.3f%8.3f  1.00  0.00           C\n", k + 1, (1.4 * k) % 700, int(k / 500) * 1.4, 0 }' \
  >interrupt/1.pdb
for k in 2 3 4; do cp interrupt/1.pdb interrupt/$k.pdb; done
(cd interrupt && exec wine "$exe" -q -j 2 -o out --max-bond-length 1.7 --anchor-atoms --anchor-bonds --only vrml 1.pdb 2.pdb 3.pdb 4.pdb \
  </dev/null 2>/dev/null) &
run=$!
waited=0
while [ $waited -lt 3000 ] && [ -z "$(find interrupt/out -name '.*.tmp')" ]; do sleep 0.01; waited=$((waited + 1)); done
seen=$(find interrupt/out -name '.*.tmp' | wc -l)
kill -INT $run 2>/dev/null || true
status=0
wait $run || status=$?
if [ "$seen" -ge 1 ] && [ "$status" -ne 0 ] && [ -z "$(find interrupt/out -name '.*.tmp')" ]; then
  echo "ok   Ctrl-C mid-write: status $status, $(ls interrupt/out | wc -l) of 4 worlds, no temporary left"
else
  echo "FAIL Ctrl-C mid-write: status $status, a temporary seen before: $seen"; ls -a interrupt/out; failed=1
fi

# The reserved device names are written in place, in any folder, with any
# extension. (CON needs a console, which a Wine run from a script lacks.)
status=0
for world in NUL 'names\NUL.wrl' nul.wrl; do
  wine "$exe" -q --only vrml --vrml-out "$world" in/small02.pdb </dev/null 2>err.txt || status=$?
done
if [ "$status" -eq 0 ] && [ ! -s err.txt ] && [ -z "$(find . -maxdepth 2 -iname 'nul*' -o -maxdepth 2 -name '.*.tmp')" ]; then
  echo "ok   NUL as the world, in a folder and with an extension: written in place"
else
  echo "FAIL NUL as the world: status $status"; cat err.txt; failed=1
fi
# Lists, shards and the log. UTF-8 names in a list with CR LF line ends on
# standard input, and the same names NUL-ended read by three shards: the
# outputs and the log of the native build, but for the times and the '\'
# that joins an output's folder to its name; every log line parses as JSON.
for d in lists-win lists-native; do
  mkdir -p "$d/in" "$d/out" "$d/shards"
  cp in/small02.pdb "$d/in/café.pdb"
  cp in/pept.pdb "$d/in/b c.pdb"
  : >"$d/in/empty.pdb"
  cp in/il2.pdb "$d/in/молекула.pdb"
  printf 'in/café.pdb\r\nin/b c.pdb\r\n\r\nin/empty.pdb\r\nin/молекула.pdb\r\n' >"$d/list.txt"
  printf 'in/café.pdb\0in/b c.pdb\0in/empty.pdb\0in/молекула.pdb\0' >"$d/list0.txt"
done
(cd lists-native && "$native" -q -o out --log run.jsonl --files-from - <list.txt) 2>/dev/null || true
status=0
(cd lists-win && wine "$exe" -q -o out --log run.jsonl --files-from - <list.txt) 2>/dev/null || status=$?
for k in 1 2 3; do
  (cd lists-win && wine "$exe" -q -o shards --null --files-from list0.txt --shard $k/3 --log shard$k.jsonl </dev/null) \
    2>/dev/null || status=$?
done
normal() { tr -d '\r' | sed 's/"seconds":[0-9.]*/"seconds":S/g; s/\\\\/\//g'; }
normal <lists-native/run.jsonl >native-log.txt
normal <lists-win/run.jsonl >win-log.txt
grep '"record":"input"' win-log.txt >win-records.txt
cat lists-win/shard1.jsonl lists-win/shard2.jsonl lists-win/shard3.jsonl | normal | grep '"record":"input"' |
  sed 's|"shards/|"out/|g' | sort -t: -k3,3n >shard-records.txt
if [ "$status" -eq 0 ] && [ "$(ls lists-win/out | wc -l)" -eq 12 ] && diff -r lists-native/out lists-win/out >/dev/null &&
  diff -r lists-win/out lists-win/shards >/dev/null && cmp -s native-log.txt win-log.txt &&
  cmp -s win-records.txt shard-records.txt &&
  python3 -c 'import json, sys; [json.loads(l) for f in sys.argv[1:] for l in open(f, encoding="utf-8")]' \
    lists-win/run.jsonl lists-win/shard1.jsonl lists-win/shard2.jsonl lists-win/shard3.jsonl; then
  echo "ok   a list on standard input and three shards of it: the native build's outputs and log"
else
  echo "FAIL lists, shards and the log: status $status"; diff native-log.txt win-log.txt || true
  diff win-records.txt shard-records.txt || true; diff -rq lists-native/out lists-win/out || true; failed=1
fi
exit $failed
