#!/usr/bin/env bash
# Crawl benchmark: generates a site of interlinked pages with addresses, serves it with nginx on
# 127.0.0.1, crawls it with quarvel-cli at 20 threads and with wget2 --recursive as the
# reference, and prints pages per second of both, their ratio and the peak resident memory of
# each.
#
#   bench/crawl_site.sh [PAGES]        (default 5000; the build in build/ is used, or
#                                       QUARVEL_CLI=/path/to/quarvel-cli)
set -euo pipefail

pages=${1:-5000}
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${QUARVEL_CLI:-$root/build/bin/quarvel-cli}
threads=20

# --- What the benchmark needs -------------------------------------------------------------
need=()
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || need+=(nginx-light)
command -v wget2 >/dev/null || need+=(wget2)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing ${need[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${need[@]}" >&2
fi
. "$root/bench/serve_folder.sh"
if [ ! -x "$cli" ]; then
  echo "no quarvel-cli at $cli: build first (scripts/build.sh) or set QUARVEL_CLI" >&2
  exit 1
fi

work=$(mktemp -d /tmp/quarvel-crawl-bench.XXXXXX)
chmod 755 "$work"
stop_nginx() {
  stop_serving "$work"
  rm -rf "$work"
}
trap stop_nginx EXIT

# --- The site -------------------------------------------------------------------------------
# Pages in 50 folders; each links to the next five pages, a page ten folders on and the index,
# and carries two addresses in its text and one in a mailto link.
python3 - "$work/site" "$pages" <<'EOF'
import os, sys
site, n = sys.argv[1], int(sys.argv[2])
def path(i):
    return "d%02d/page%05d.html" % (i % 50, i)
filler = " ".join("word%d" % k for k in range(300))
os.makedirs(site, exist_ok=True)
for d in range(50):
    os.makedirs(os.path.join(site, "d%02d" % d), exist_ok=True)
links = "".join('<li><a href="/%s">page %d</a></li>' % (path(i), i) for i in range(min(n, 20)))
with open(os.path.join(site, "index.html"), "w") as f:
    f.write("<html><head><title>Bench home</title></head><body><ul>%s</ul>"
            "contact: office@bench-home.com</body></html>\n" % links)
for i in range(n):
    targets = [(i + k) % n for k in range(1, 6)] + [(i + 500) % n]
    body = "".join('<a href="/%s">next %d</a> ' % (path(t), t) for t in targets)
    with open(os.path.join(site, path(i)), "w") as f:
        f.write("<html><head><title>Page %d</title></head><body><p>%s</p>%s"
                "<p>Write to staff%d@bench-site.com or team.%d@bench-mail.org.</p>"
                '<a href="mailto:info%d@bench-site.com">mail</a> <a href="/index.html">home</a>'
                "</body></html>\n" % (i, filler, body, i, i, i))
EOF
chmod -R a+rX "$work/site"

serve_folder "$work" "$work/site"
url=$served_url

requests() { wc -l < "$work/access.log"; }
# "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:12.34" in seconds, and the peak RSS in kB.
elapsed_of() {
  awk -F': ' '/Elapsed \(wall clock\)/ {
      n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$1"
}
rss_of() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }

# --- quarvel-cli -----------------------------------------------------------------------------
before=$(requests)
QUARVEL_DATA_ROOT="$work/data" XDG_CONFIG_HOME="$work/config" \
  /usr/bin/time -v -o "$work/quarvel.time" \
  "$cli" --site "$url" --folder "$work/data/run" --threads "$threads" --depth 0 \
  --set chkDomainCheck=0 --set chkStopBigBlackHoleSites=0 \
  >"$work/quarvel.out" 2>"$work/quarvel.err"
quarvel_requests=$(( $(requests) - before ))
quarvel_done=$(tail -n 1 "$work/quarvel.out")
quarvel_addresses=$(wc -l < "$work/data/run/EMail.txt")

# --- wget2, the reference ------------------------------------------------------------------
before=$(requests)
/usr/bin/time -v -o "$work/wget2.time" \
  wget2 --recursive --level=inf --max-threads="$threads" --no-robots --quiet \
  --directory-prefix="$work/wget2" "$url" || true
wget2_requests=$(( $(requests) - before ))

q_s=$(elapsed_of "$work/quarvel.time")
w_s=$(elapsed_of "$work/wget2.time")
q_rss=$(rss_of "$work/quarvel.time")
w_rss=$(rss_of "$work/wget2.time")

echo "site: $((pages + 1)) pages on $url (nginx), $threads threads each"
echo "quarvel-cli: $quarvel_done"
awk -v qr="$quarvel_requests" -v qs="$q_s" -v qm="$q_rss" -v qa="$quarvel_addresses" \
    -v wr="$wget2_requests" -v ws="$w_s" -v wm="$w_rss" 'BEGIN {
  qp = qr / qs; wp = wr / ws
  printf "quarvel-cli: %d requests in %.2f s = %.0f pages/s, peak RSS %.1f MB, %d lines in EMail.txt\n", qr, qs, qp, qm / 1024, qa
  printf "wget2:       %d requests in %.2f s = %.0f pages/s, peak RSS %.1f MB\n", wr, ws, wp, wm / 1024
  printf "ratio quarvel-cli / wget2: %.2f\n", qp / wp
}'
