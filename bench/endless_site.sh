#!/usr/bin/env bash
# Memory benchmark: quarvel-cli crawls a site of endless unique links (nginx on 127.0.0.1 makes
# every page link to three pages that were never linked before) until its page limit, and the
# peak resident memory of each run is printed against the pages read. A run's memory should grow
# by a few dozen bytes per page read, not by the full texts of every URL it has seen.
#
#   bench/endless_site.sh [PAGES...]   one run per page limit (default 10000 100000 300000)
#
# The build in build/ is used, or QUARVEL_CLI=/path/to/quarvel-cli. The links are
# /p/CONNECTION/REQUEST/{a,b,c}.htm, as a calendar or a session id in the path makes them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${QUARVEL_CLI:-$root/build/bin/quarvel-cli}
limits=("$@")
[ ${#limits[@]} -gt 0 ] || limits=(10000 100000 300000)

need=()
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || need+=(nginx-light)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${need[@]}" >&2
fi
if [ ! -x "$cli" ]; then
  echo "no quarvel-cli at $cli: build first (scripts/build.sh) or set QUARVEL_CLI" >&2
  exit 1
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d /tmp/quarvel-endless-bench.XXXXXX)
chmod 755 "$work"
cleanup() {
  [ -f "$work/nginx.pid" ] && "$nginx_bin" -p "$work/" -c "$work/nginx.conf" -s stop 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# One worker, so that its connection serial numbers and request counts make unique links.
port=$(( 20000 + RANDOM % 20000 ))
cat > "$work/nginx.conf" <<CONF
daemon on;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/tmp_body;
  proxy_temp_path $work/tmp_proxy;
  fastcgi_temp_path $work/tmp_fastcgi;
  uwsgi_temp_path $work/tmp_uwsgi;
  scgi_temp_path $work/tmp_scgi;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$port;
    location / {
      default_type text/html;
      return 200 '<html><head><title>Endless</title></head><body><p>Another page of a site
        that never ends.</p><a href="/p/\$connection/\$connection_requests/a.htm">a</a>
        <a href="/p/\$connection/\$connection_requests/b.htm">b</a>
        <a href="/p/\$connection/\$connection_requests/c.htm">c</a></body></html>';
    }
  }
}
CONF
"$nginx_bin" -p "$work/" -c "$work/nginx.conf"
url="http://127.0.0.1:$port/"
for _ in $(seq 50); do
  curl -fsS -o /dev/null "$url" 2>/dev/null && break
  sleep 0.1
done

printf '%-10s %-10s %-12s %-14s %s\n' pages read peak-RSS-MB bytes/page seconds
base_kb=""
for limit in "${limits[@]}"; do
  run="$work/run-$limit"
  mkdir -p "$run/config" "$run/data"
  XDG_CONFIG_HOME="$run/config" QUARVEL_DATA_ROOT="$run/data" /usr/bin/time -v -o "$run/time" \
    "$cli" --site "$url" --depth 0 --pages "$limit" --threads 20 --set chkStopBigBlackHoleSites=0 >"$run/out" 2>"$run/err" || true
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
