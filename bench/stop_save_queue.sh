#!/usr/bin/env bash
# Memory benchmark of stop-and-save with a huge queue: quarvel-cli starts a run from a URL file
# of LINES URLs (one page each, so that all of them wait in the queue) against a server that
# never answers, is stopped with Ctrl+C once it runs, and writes its extraction log. The peak
# resident memory of that run is printed beside one stopped without a log (--no-log): the
# difference is what writing the log costs.
#
#   bench/stop_save_queue.sh [LINES]   default 2000000
#
# The build in build/ is used, or QUARVEL_CLI=/path/to/quarvel-cli.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${QUARVEL_CLI:-$root/build/bin/quarvel-cli}
lines=${1:-2000000}
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d /tmp/quarvel-queue-bench.XXXXXX)
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A server that takes every connection and never answers: the downloads stay in flight.
port=$(( 20000 + RANDOM % 20000 ))
python3 -c "
import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', $port)); s.listen(1000); time.sleep(100000)" &
server=$!
awk -v n="$lines" -v port="$port" \
  'BEGIN { for (i = 0; i < n; i++) printf "http://127.0.0.1:%d/queue/page%08d.htm\r\n", port, i }' \
  > "$work/urls.txt"

printf '%-10s %-12s %s\n' run peak-RSS-MB log-size-MB
for mode in no-log log; do
  run="$work/$mode"
  mkdir -p "$run/config" "$run/data"
  extra=()
  [ "$mode" = log ] || extra=(--no-log)
  XDG_CONFIG_HOME="$run/config" QUARVEL_DATA_ROOT="$run/data" /usr/bin/time -v -o "$run/time" \
    "$cli" --url-file "$work/urls.txt" --pages 1 --threads 2 --folder "$run/data/run" \
    "${extra[@]}" >"$run/out" 2>"$run/err" &
  pid=$!
  # Stopped once it runs: its first progress line.
  until grep -q '^queued' "$run/err" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
  cli_pid=$(pgrep -P "$pid" -f quarvel-cli || true)
  [ -z "$cli_pid" ] || kill -INT "$cli_pid"
  wait "$pid" || true
  kb=$(awk -F': ' '/Maximum resident/ {print $2}' "$run/time")
  size=$(du -sm "$run/data/run/Extraction_log" 2>/dev/null | cut -f1 || echo 0)
  printf '%-10s %-12s %s\n' "$mode" "$((kb / 1024))" "${size:-0}"
done
