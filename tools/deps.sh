#!/bin/sh
# Installs the Debian packages listed in tools/packages/*.txt, when missing,
# or those of the lists given (paths under tools/), which targets outside
# `make test` need. Does nothing when everything is present; needs root (or
# sudo) otherwise.
#   deps.sh [LIST...]
set -eu
cd "$(dirname "$0")"
if [ $# -gt 0 ]; then lists="$*"; else lists=$(echo packages/*.txt); fi
packages=$(cat $lists | sed 's/#.*//')

# A package counts as present when it is installed or provided by an
# installed one (a Node.js build that comes with its own npm).
provided=$(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | sed -n 's/^install ok installed|//p' |
  tr ',' '\n' | sed 's/(.*)//; s/ //g')
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    echo "$provided" | grep -qx "$p" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends $missing
