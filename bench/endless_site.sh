#!/usr/bin/env bash
# Memory benchmark: quarvel-cli crawls a site of endless unique links (nginx on 127.0.0.1 makes
# every page link to three pages that were never linked before) until its page limit, and the
# peak resident memory of each run is printed against the pages read. A run's memory should grow
# by a few dozen bytes per page read, not by the full texts of every URL it has seen.
#
#   bench/endless_site.sh [PAGES...]   one run per page limit (default 10000 100000 300000)
#
# The build in build/ is used, or QUARVEL_CLI=/path/to/quarvel-cli; nginx (nginx-light) and
# /usr/bin/time (time) must be installed. The links are /p/PID/CONNECTION/REQUEST/{a,b,c}.htm,
# as a calendar or a session id in the path makes them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${QUARVEL_CLI:-$root/build/bin/quarvel-cli}
limits=("$@")
[ ${#limits[@]} -gt 0 ] || limits=(10000 100000 300000)

[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
if [ ! -x "$cli" ]; then
  echo "no quarvel-cli at $cli: build first (scripts/build.sh) or set QUARVEL_CLI" >&2
  exit 1
fi
. "$root/bench/serve_folder.sh"

work=$(mktemp -d /tmp/quarvel-endless-bench.XXXXXX)
chmod 755 "$work"
cleanup() {
  stop_serving "$work"
  rm -rf "$work"
}
trap cleanup EXIT

# The worker's process id, its connection's serial number and the request's number on that
# connection make every link new.
link='/p/$pid/$connection/$connection_requests'
serve_folder "$work" "" "location / { default_type text/html; return 200 '<html><head>
  <title>Endless</title></head><body><p>Another page of a site that never ends.</p>
  <a href=\"$link/a.htm\">a</a> <a href=\"$link/b.htm\">b</a> <a href=\"$link/c.htm\">c</a>
  </body></html>'; }"
url=$served_url

printf '%-10s %-10s %-12s %-14s %s\n' pages read peak-RSS-MB bytes/page seconds
base_kb=""
for limit in "${limits[@]}"; do
  run="$work/run-$limit"
  mkdir -p "$run/config" "$run/data"
  XDG_CONFIG_HOME="$run/config" QUARVEL_DATA_ROOT="$run/data" /usr/bin/time -v -o "$run/time" \
    "$cli" --site "$url" --depth 0 --pages "$limit" --threads 20 \
    --set chkStopBigBlackHoleSites=0 >"$run/out" 2>"$run/err" || true
  kb=$(awk -F': ' '/Maximum resident/ {print $2}' "$run/time")
  secs=$(awk -F': ' '/Elapsed/ {print $2}' "$run/time")
  read_pages=$(sed -n 's/^done: [0-9,]* addresses, \([0-9,]*\) pages.*/\1/p' "$run/out" | tr -d ,)
  [ -n "$base_kb" ] || base_kb=$kb
  per_page=$(( read_pages > 0 ? (kb - base_kb) * 1024 / read_pages : 0 ))
  printf '%-10s %-10s %-12s %-14s %s\n' "$limit" "${read_pages:-?}" "$((kb / 1024))" \
    "$per_page" "$secs"
  rm -rf "$run/data"
done
echo "(bytes/page: the growth over the first run's peak, per page read)"
