#!/bin/sh
# Runs two builds of tessaline-batch over the same inputs with every option
# set and lists the outputs whose bytes differ. For changes that must keep
# every byte: run it with the build of main before the change and after.
#   tools/compare_outputs.sh OLD_BATCH NEW_BATCH [INPUT...]   (default: samples/*.pdb)
set -eu
old=$1 new=$2
shift 2
[ $# -gt 0 ] || set -- samples/*.pdb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bonds_sets="|--max-bond-length 1.7|--no-conect --max-bond-length 1.7|--max-bond-length 3"
shows="|--anchor-atoms --anchor-bonds --link-html|--anchor-atoms --anchor-bonds|--hide-hydrogens --anchor-atoms --link-html"
runs=0 differ=0
for style in ball-and-stick stick space-filling ribbons; do
  IFS='|'
  for bonds in $bonds_sets; do
    for show in $shows; do
      unset IFS
      rm -rf "$work/old" "$work/new"
      mkdir -p "$work/old" "$work/new"
      # shellcheck disable=SC2086
      "$old" -q -o "$work/old" --style "$style" $bonds $show "$@" 2>"$work/old.err" || true
      # shellcheck disable=SC2086
      "$new" -q -o "$work/new" --style "$style" $bonds $show "$@" 2>"$work/new.err" || true
      runs=$((runs + 1))
      if ! diff -r -q "$work/old" "$work/new" >"$work/diff" 2>&1 || ! cmp -s "$work/old.err" "$work/new.err"; then
        differ=$((differ + 1))
        echo "differs: --style $style $bonds $show"
        sed 's/^/  /' "$work/diff"
        diff "$work/old.err" "$work/new.err" | sed 's/^/  /' || true
      fi
      IFS='|'
    done
  done
  unset IFS
done
echo "$runs option sets, $differ with differences"
[ "$differ" -eq 0 ]
