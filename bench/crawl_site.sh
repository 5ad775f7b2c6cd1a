#!/usr/bin/env bash
# Crawl benchmark: a site served by nginx on 127.0.0.1, crawled whole by quarvel-cli at 20
# downloads and by wget2 --recursive at 20 threads as the reference, side by side in alternating
# runs (the order changes with every pair). It prints each run, the median wall time of both,
# their ratio, the peak resident memory of each, the requests each made (nginx's access log) and
# the pages Quarvel analysed against the HTML pages wget2 saved; then the event loop's longest
# turn during one more crawl (quarvel_loop_gap_bench).
#
#   bench/crawl_site.sh [PAGES]       a generated site of PAGES interlinked pages with addresses
#                                     (default 5000)
#   bench/crawl_site.sh kernel-docs   the Linux kernel documentation, about 3,200 real pages
#                                     (fetched by bench/kernel_docs.sh into bench/corpus/)
#
# PAIRS=N sets the number of pairs (default 3). The build in build/ is used, or
# QUARVEL_CLI=/path/to/quarvel-cli (the loop benchmark is looked for beside it).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${QUARVEL_CLI:-$root/build/bin/quarvel-cli}
gap_bench=$(dirname "$cli")/quarvel_loop_gap_bench
pairs=${PAIRS:-3}
threads=20
mode=${1:-5000}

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
generate_site() {
  python3 - "$1" "$2" <<'EOF'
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
  chmod -R a+rX "$1"
}

if [ "$mode" = kernel-docs ]; then
  site=$("$root/bench/kernel_docs.sh")
  start_path=index.html
  site_name="the kernel documentation ($(find "$site" -name '*.html' | wc -l) HTML files)"
elif [[ "$mode" =~ ^[0-9]+$ ]]; then
  site="$work/site"
  generate_site "$site" "$mode"
  start_path=""
  site_name="a generated site of $((mode + 1)) pages"
else
  echo "usage: bench/crawl_site.sh [PAGES | kernel-docs]" >&2
  exit 2
fi

serve_folder "$work" "$site"
url=$served_url$start_path

# --- One timed run --------------------------------------------------------------------------
log_lines() { wc -l < "$work/access.log"; }
# "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:12.34" in seconds, and the peak RSS in kB.
elapsed_of() {
  awk -F': ' '/Elapsed \(wall clock\)/ {
      n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$1"
}
rss_of() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
load_now() { cut -d' ' -f1 /proc/loadavg; }

# timed NAME RUN COMMAND...: runs the command under /usr/bin/time and appends
# "NAME RUN seconds rss-kB requests load" to $work/runs; the run's requests stay in
# $work/NAME.RUN.log.
timed() {
  local name=$1 run=$2 before load
  shift 2
  load=$(load_now)
  before=$(log_lines)
  /usr/bin/time -v -o "$work/$name.time" "$@" >"$work/$name.out" 2>"$work/$name.err" || true
  tail -n +"$((before + 1))" "$work/access.log" > "$work/$name.$run.log"
  echo "$name $run $(elapsed_of "$work/$name.time") $(rss_of "$work/$name.time")" \
       "$(wc -l < "$work/$name.$run.log") $load" >> "$work/runs"
}

# The whole site, every page and no site limit, into the run folder $work/data/run.
quarvel_run=("$cli" --site "$url" --folder "$work/data/run" --threads "$threads" --depth 0
             --set chkDomainCheck=0 --set chkStopBigBlackHoleSites=0)
export QUARVEL_DATA_ROOT="$work/data" XDG_CONFIG_HOME="$work/config"

run_quarvel() {
  rm -rf "$work/data/run"
  timed quarvel "$1" "${quarvel_run[@]}"
  if ! grep -q '^done:' "$work/quarvel.out"; then
    echo "quarvel-cli failed:" >&2
    cat "$work/quarvel.out" "$work/quarvel.err" >&2
    exit 1
  fi
  quarvel_done=$(grep '^done:' "$work/quarvel.out")
}
run_wget2() {
  rm -rf "$work/wget2"
  timed wget2 "$1" wget2 --recursive --level=inf --no-parent --max-threads="$threads" \
    --no-robots --quiet --directory-prefix="$work/wget2" "$url"
}

echo "site: $site_name on $url (nginx), $threads downloads each, $pairs pairs;" \
     "$(nproc) cores"
: > "$work/runs"
for pair in $(seq "$pairs"); do
  if [ $((pair % 2)) -eq 1 ]; then
    run_quarvel "$pair"
    run_wget2 "$pair"
  else
    run_wget2 "$pair"
    run_quarvel "$pair"
  fi
done
awk '{ printf "  run %d %-11s %6.2f s  peak RSS %6.1f MB  %5d requests  (load %s)\n",
       $2, $1 ":", $3, $4 / 1024, $5, $6 }' "$work/runs"
echo "quarvel-cli: $quarvel_done"

median() { awk -v n="$1" -v k="$2" '$1 == n { print $k }' "$work/runs" | sort -n |
           awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
highest() { awk -v n="$1" -v k="$2" '$1 == n && $k > m { m = $k } END { print m }' "$work/runs"; }
awk -v qs="$(median quarvel 3)" -v ws="$(median wget2 3)" \
    -v qm="$(highest quarvel 4)" -v wm="$(highest wget2 4)" \
    -v qr="$(median quarvel 5)" -v wr="$(median wget2 5)" 'BEGIN {
  printf "quarvel-cli: median %.2f s, peak RSS %.1f MB, %d requests\n", qs, qm / 1024, qr
  printf "wget2:       median %.2f s, peak RSS %.1f MB, %d requests\n", ws, wm / 1024, wr
  printf "speed ratio (wget2 time / quarvel-cli time): %.2f\n", ws / qs
}'

# --- Every page analysed? -----------------------------------------------------------------
# An untimed run that keeps the pages it analysed (the marker file beside the program): one
# file per analysed page, EMail.txt aside.
home="$work/home"
mkdir -p "$home"
cp -r "$(dirname "$cli")"/DomainList.txt "$(dirname "$cli")"/engine "$home"/
touch "$home/_do_not_delete_downloaded_file_71820QKW902RT3318H2067BX90172UZ8080917271_.txt"
rm -rf "$work/data/run"
QUARVEL_HOME="$home" "${quarvel_run[@]}" >/dev/null 2>&1
analysed=$(find "$work/data/run" -type f ! -name 'EMail*.txt' | wc -l)
saved=$(find "$work/wget2" -type f -name '*.html' | wc -l)
echo "pages analysed by quarvel-cli: $analysed; HTML pages saved by wget2: $saved"
# What each asked for, by the paths of the last pair's requests.
paths() { awk '$9 == 200 && $7 ~ /\.html$/ { print $7 }' "$1" | sort -u; }
paths "$work/quarvel.$pairs.log" > "$work/quarvel.paths"
paths "$work/wget2.$pairs.log" > "$work/wget2.paths"
cap=$((150 * 1024))
echo "  HTML pages of the site above the 150 KB a page may have (read no further, not analysed" \
     "while URLs wait): $(find "$site" -name '*.html' -size +"$cap"c | wc -l)"
echo "  HTML pages wget2 fetched and quarvel-cli did not:" \
     "$(comm -13 "$work/quarvel.paths" "$work/wget2.paths" | wc -l)" \
     "$(comm -13 "$work/quarvel.paths" "$work/wget2.paths" | head -5 | tr '\n' ' ')"
echo "  HTML pages quarvel-cli fetched and wget2 did not:" \
     "$(comm -23 "$work/quarvel.paths" "$work/wget2.paths" | wc -l)" \
     "$(comm -23 "$work/quarvel.paths" "$work/wget2.paths" | head -5 | tr '\n' ' ')"
# Quarvel also reads (and analyses) folder addresses, the index page under a second URL, and the
# server's error pages.
awk '$9 == 200 && $7 ~ /\/$/ { folders++ } $9 != 200 { n[$9]++ } END {
  printf "  quarvel-cli requests of folder addresses answered with a page: %d\n", folders
  for (s in n) printf "  quarvel-cli requests with status %s: %d\n", s, n[s] }' "$work/quarvel.$pairs.log"

# --- The event loop during a crawl ----------------------------------------------------------
if [ -x "$gap_bench" ]; then
  rm -rf "$work/data/run"
  echo "event loop (load $(load_now)):"
  "$gap_bench" "$url" "$work/data/run" "$threads" | sed 's/^/  /'
else
  echo "no $gap_bench: build with -DQUARVEL_BUILD_BENCHMARKS=ON for the event-loop figures" >&2
fi
