#!/bin/sh
# Installs the Debian packages listed in tools/packages/*.txt, when missing.
# Does nothing when everything is present; needs root (or sudo) otherwise.
set -eu
cd "$(dirname "$0")"
packages=$(cat packages/*.txt | sed 's/#.*//')

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends $missing
