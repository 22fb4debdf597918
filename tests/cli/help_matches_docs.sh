#!/bin/sh
# The options table of docs/batch.md and `tessaline-batch --help` name the
# same options. Only the names are compared (-o, --out-dir), so either text
# may be reworded freely.
#   help_matches_docs.sh BATCH DOCS_MD
set -eu
batch=$1 docs=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --help: an option line starts with a few blanks and a dash; its names are
# the comma-separated words before the first run of two blanks. Continuation
# lines are indented further and start with text.
"$batch" --help >"$work/help.txt" || { echo "$batch --help failed"; exit 1; }
sed -n 's/^ \{1,8\}\(-.*\)$/\1/p' "$work/help.txt" | sed 's/  .*//' | tr ',' '\n' |
  sed 's/^ *//; s/[ =].*//' | grep -E '^--?[A-Za-z]' | sort -u >"$work/help"

# docs: the first table after the "## Options" heading; each row's first cell
# holds the names in backquotes, a value after a blank (`--style STYLE`).
awk '/^## / { in_section = ($0 == "## Options") } in_section' "$docs" |
  awk '/^\|/ { seen = 1; print; next } seen { exit }' | sed '1,2d' |
  cut -d'|' -f2 | grep -o '`-[^`]*`' | tr -d '`' | sed 's/[ =].*//' | sort -u >"$work/docs"

status=0
if [ ! -s "$work/help" ]; then echo "no options found in $batch --help"; status=1; fi
if [ ! -s "$work/docs" ]; then echo "no options table under '## Options' in $docs"; status=1; fi
missing=$(comm -23 "$work/help" "$work/docs")
extra=$(comm -13 "$work/help" "$work/docs")
if [ -n "$missing" ]; then
  echo "in --help but not in the table of $docs:"; echo "$missing" | sed 's/^/  /'; status=1
fi
if [ -n "$extra" ]; then
  echo "in the table of $docs but not in --help:"; echo "$extra" | sed 's/^/  /'; status=1
fi
[ "$status" -eq 0 ] && echo "$(wc -l <"$work/help") option names agree"
exit "$status"
