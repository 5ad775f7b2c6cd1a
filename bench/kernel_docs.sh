#!/usr/bin/env bash
# Fetches the Linux kernel documentation of Debian (linux-doc-6.1: about 3,200 real HTML pages)
# into bench/corpus/ (ignored by git) and prints the folder of its HTML pages. Run again, it
# reuses what it fetched.
#
#   bench/kernel_docs.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus="$root/bench/corpus"
html="$corpus/linux-doc-6.1/usr/share/doc/linux-doc-6.1/html"
if [ ! -f "$html/index.html" ]; then
  mkdir -p "$corpus"
  (cd "$corpus" && apt-get download linux-doc-6.1 >&2)
  dpkg -x "$corpus"/linux-doc-6.1_*_all.deb "$corpus/linux-doc-6.1"
  rm -f "$corpus"/linux-doc-6.1_*_all.deb
fi
echo "$html"
