#!/bin/sh
# Writes DIR/index.html, a list of every viewer page in DIR's style folders.
# usage: demo_index.sh DIR
set -eu
cd "$1"
{
  printf '<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>Tessaline demo</title>\n</head>\n<body>\n'
  printf '<h1>Tessaline demo: viewer pages</h1>\n<table>\n<tr><th>page</th><th>style</th></tr>\n'
  for page in */*.view.html; do
    [ -e "$page" ] || continue
    printf '<tr><td><a href="%s">%s</a></td><td>%s</td></tr>\n' "$page" "$(basename "$page")" "$(dirname "$page")"
  done
  printf '</table>\n</body>\n</html>\n'
} >index.html
