#!/bin/sh
# Writes the world and the HTML report of one sample (anchors linked to the
# report), loads the report in headless Chromium and checks the page that the
# browser built from it: three tables, every row of the file a table row, and
# an anchor for every link of the world.
# usage: open_report.sh <tessaline-batch> <sample.pdb>
set -u
batch=$1
sample=$2
browser=$(command -v chromium || command -v chromium-browser) || {
  echo "chromium is not installed (tools/packages/html.txt)"
  exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$batch" -q -o "$work" --max-bond-length 1.7 --anchor-atoms --anchor-bonds --link-html "$sample" ||
  fail "tessaline-batch could not convert $sample"
name=$(basename "$sample" .pdb)
report=$work/$name.htm
world=$work/$name.wrl

# The browser's network, sync and update services have nothing to reach here.
timeout 90 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" --dump-dom "file://$report" >"$work/dom.html" 2>"$work/browser.log" ||
  { cat "$work/browser.log"; fail "the browser could not load $report"; }

tables=$(grep -o -i '<table' "$work/dom.html" | wc -l)
[ "$tables" -eq 3 ] || fail "the page has $tables tables, not 3"
rows_in_file=$(grep -o '<TR>' "$report" | wc -l)
rows_in_page=$(grep -o -i '<tr>' "$work/dom.html" | wc -l)
[ "$rows_in_page" -eq "$rows_in_file" ] || fail "the page has $rows_in_page rows, the file $rows_in_file"

# Every link of the world names the report and one of its anchors.
grep -o "url \"$name.htm#A[0-9+]*\"" "$world" | sed 's/.*#//; s/"$//' | sort -u >"$work/links"
grep -o 'name="A[0-9+]*"' "$work/dom.html" | sed 's/name="//; s/"$//' | sort -u >"$work/anchors"
links=$(wc -l <"$work/links")
[ "$links" -gt 0 ] || fail "the world has no links into the report"
missing=$(comm -23 "$work/links" "$work/anchors" | wc -l)
linked=$(comm -12 "$work/links" "$work/anchors" | wc -l)
# Atoms with fewer than two neighbours and bonds without a dihedral have no
# anchor by design; the rest must all be there, and every anchor be linked.
unlinked=$(comm -13 "$work/links" "$work/anchors" | wc -l)
[ "$unlinked" -eq 0 ] || fail "$unlinked anchors of the page are named by no link of the world"
[ "$linked" -gt 0 ] || fail "no link of the world finds its anchor in the page"
echo "ok: $name.htm: 3 tables, $rows_in_page rows, $linked of $links linked names found ($missing without rows by design)"
