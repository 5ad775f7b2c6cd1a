#!/usr/bin/env bash
# Baseline crawl: the five kinds of run a user makes - a start site by depth and by page count,
# a URL file, a site with its external sites followed, and the external sites one page each -
# made by two builds of quarvel-cli over the same generated web, and every file the runs write
# compared byte for byte. A change that must not alter what a run writes shows here.
#
#   bench/baseline_crawl.sh OLD-QUARVEL-CLI [NEW-QUARVEL-CLI]
#
# NEW defaults to build/bin/quarvel-cli. The web is a dozen sites of a few folders each, served
# by one nginx on 127.0.0.1 that the runs reach through the proxy setting (so the sites keep
# their own host names). The runs make one download at a time: with several, which page an
# address is found on first, and where a page limit cuts, depend on which download ends first.
# Exit status 0 when every file agrees, 1 otherwise.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
old=${1:?usage: bench/baseline_crawl.sh OLD-QUARVEL-CLI [NEW-QUARVEL-CLI]}
new=${2:-$root/build/bin/quarvel-cli}
for cli in "$old" "$new"; do
  [ -x "$cli" ] || { echo "no quarvel-cli at $cli" >&2; exit 2; }
done
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || {
  echo "installing nginx-light" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends nginx-light >&2
}
. "$root/bench/serve_folder.sh"

work=$(mktemp -d /tmp/quarvel-baseline.XXXXXX)
chmod 755 "$work"
trap 'stop_serving "$work"; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# --- The web ----------------------------------------------------------------------------------
# Twelve sites; each has pages in three folders linking to each other and to two other sites,
# addresses in text and in mailto links, a few repeated across pages and sites.
python3 - "$work/web" <<'EOF'
import os, sys
web = sys.argv[1]
names = ["www.alpha-shop.com", "www.bravo-tools.com", "www.charlie-farm.net", "www.delta-print.org",
         "www.echo-books.com", "www.foxtrot-cars.com", "www.golf-garden.net", "www.hotel-sun.com",
         "www.india-tea.org", "www.juliet-art.com", "www.kilo-bikes.com", "www.lima-foods.net"]
for s, host in enumerate(names):
    site = os.path.join(web, host)
    pages = ["index.html"] + ["%s/p%d.html" % (d, k) for d in ("about", "shop", "news") for k in range(6)]
    for i, page in enumerate(pages):
        os.makedirs(os.path.dirname(os.path.join(site, page)), exist_ok=True)
        links = "".join('<a href="/%s">%d</a> ' % (pages[(i + k) % len(pages)], k) for k in (1, 2, 5))
        far = "".join('<a href="http://%s/">x</a> ' % names[(s + k) % len(names)] for k in (1, 3))
        with open(os.path.join(site, page), "w") as f:
            f.write("<html><head><title>%s %d</title></head><body>%s %s"
                    "<p>staff%d@%s and shared@%s</p><a href=\"mailto:info%d@%s\">m</a>"
                    "<p>team@lima-foods.net</p></body></html>\n"
                    % (host, i, links, far, i, host[4:], host[4:], i % 3, host[4:]))
EOF
chmod -R a+rX "$work/web"
# Each site is the folder of its host name.
serve_folder "$work" "" "root $work/web/\$host;"
port=${served_url#http://127.0.0.1:}
port=${port%/}
printf 'http://www.alpha-shop.com/\nhttp://www.echo-books.com/shop/p1.html\nhttp://www.india-tea.org/\n' \
  > "$work/list.txt"

# --- The runs ---------------------------------------------------------------------------------
start=http://www.alpha-shop.com/
declare -A modes=(
  [depth]="--site $start --depth 2"
  [pages]="--site $start --pages 7"
  [url-file]="--url-file $work/list.txt --depth 0"
  [external]="--site $start --depth 2 --follow-external
              --set cboSpideringMode_ExternalSite=1 --set chkProcessFirstPageOnly_ExternalSite=0
              --set optSearchDepth_ExternalURL=1 --set txtSearchDepth_ExternalURL=2"
  [one-page]="--site $start --depth 0 --follow-external
              --set cboSpideringMode_ExternalSite=0"
)
common=(--set RProxyConnection=1 --set txtProxyAddress=127.0.0.1 --set "txtProxyPort=$port"
        --set chkSaveExternalURLList=1 --set chkStopBigBlackHoleSites=0)

run() {  # run NAME CLI MODE
  local out="$work/runs/$1/$3"
  mkdir -p "$out"
  # shellcheck disable=SC2086
  QUARVEL_DATA_ROOT="$work/data-$1" XDG_CONFIG_HOME="$work/config-$1" \
    "$2" ${modes[$3]} --threads 1 --folder "$out/folder" "${common[@]}" \
    >"$out/stdout" 2>"$out/stderr" || echo "$1 $3: exit $?" >> "$work/exits"
  sed -i 's/, [0-9.]* s, folder .*//' "$out/stdout"  # the elapsed time differs from run to run
}

status=0
for mode in depth pages url-file external one-page; do
  run old "$old" "$mode"
  run new "$new" "$mode"
  a="$work/runs/old/$mode" b="$work/runs/new/$mode"
  files=$(cd "$a/folder" && find . -type f; cd "$b/folder" && find . -type f)
  for f in $(echo "$files" | sort -u) stdout; do
    [ "$f" = stdout ] && fa="$a/stdout" fb="$b/stdout" || fa="$a/folder/$f" fb="$b/folder/$f"
    if [ ! -f "$fa" ] || [ ! -f "$fb" ]; then
      echo "DIFFERS $mode: $f is only in one run"; status=1
    elif cmp -s "$fa" "$fb"; then
      echo "same    $mode: $f ($(wc -l < "$fa") lines)"
    else
      echo "DIFFERS $mode: $f"; status=1
    fi
  done
done
[ -f "$work/exits" ] && cat "$work/exits"
exit $status
