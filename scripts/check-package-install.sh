#!/usr/bin/env bash
# Installs the built package with apt-get into a clean Debian 12 made by debootstrap and runs its
# programs there: scripts/check-package-install.sh [PACKAGE.deb]
# Needs root (debootstrap, chroot) and the Debian mirror; takes a few minutes, so it is not part
# of scripts/test.sh. The scratch system lives in build/debian12/ and is removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls "$root"/build/package/quarvel_*.deb | tail -n 1)}
system="$root/build/debian12"

[ "$(id -u)" -eq 0 ] || { echo "run it as root (debootstrap and chroot need it)" >&2; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap

cleanup() {
  if mountpoint -q "$system/proc"; then umount "$system/proc" || return; fi
  rm -rf "$system"
}
trap cleanup EXIT
rm -rf "$system"
echo "debootstrap bookworm into $system"
debootstrap --variant=minbase bookworm "$system" http://deb.debian.org/debian >/dev/null
mount -t proc proc "$system/proc"
cp /etc/resolv.conf "$system/etc/resolv.conf"
cp "$deb" "$system/tmp/"
cp "$root/tests/data/cli_analyse/shop.htm" "$system/tmp/"

in_system() { chroot "$system" env HOME=/root LC_ALL=C.UTF-8 "$@"; }
echo "apt-get install ./$(basename "$deb")"
in_system sh -c "cd /tmp && apt-get update -qq && \
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./$(basename "$deb") >/dev/null"
in_system dpkg-query -W -f='${Package} ${Version} ${Status}\n' quarvel
in_system quarvel --version
in_system quarvel-cli --version
in_system quarvel-cli analyse /tmp/shop.htm --url http://www.example.com/shop/index.htm
# The window program starts (on the offscreen platform, as the system has no display) and runs
# until it is stopped.
status=0
in_system env QT_QPA_PLATFORM=offscreen timeout 5 quarvel 2>/dev/null || status=$?
[ "$status" -eq 124 ] || { echo "quarvel ended with status $status" >&2; exit 1; }
echo "quarvel ran until stopped; the package installs and runs on a clean Debian 12"
