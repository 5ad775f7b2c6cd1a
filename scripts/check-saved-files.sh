#!/usr/bin/env bash
# Reads the files of the "保存" command back with real readers outside the test suite:
# quarvel-cli crawls a small local site whose page titles are awkward (a number with a leading
# zero, a phone number, 300 characters, Chinese text, quotes and commas, a script tag), saves
# the e-mail list as .xls, .xlsx, .html and .csv, then
#   - LibreOffice converts both workbooks to CSV, which must hold every cell as saved,
#   - headless Chromium renders the HTML report, whose text must show the script tag as text.
#
#   scripts/check-saved-files.sh        (the build in build/ is used, or QUARVEL_CLI=...)
#
# It installs libreoffice-calc-nogui and chromium-headless-shell when they are missing; they
# are large, so they are not part of the test packages. Exit status 0 when every check passes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${QUARVEL_CLI:-$root/build/bin/quarvel-cli}
python=/usr/bin/python3

need=()
command -v soffice >/dev/null || need+=(libreoffice-calc-nogui)
command -v chromium-headless-shell >/dev/null || need+=(chromium-headless-shell)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing ${need[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${need[@]}" >&2
fi
if [ ! -x "$cli" ]; then
  echo "no quarvel-cli at $cli: build first (scripts/build.sh) or set QUARVEL_CLI" >&2
  exit 1
fi

work=$(mktemp -d /tmp/quarvel-saved-files.XXXXXX)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- The site: one page per awkward title, each with its address in a mailto link ----------
mkdir -p "$work/site"
"$python" - "$work/site" <<'PY'
import os, sys
site = sys.argv[1]
titles = ["0755", "0755-1234 5678", "t" * 300, "联系我们 - 深圳市电子有限公司",
          'Say "hi", friend', "<script>document.body.setAttribute('data-pwned','1')</script>"]
links = "".join('<a href="p%d.html">p%d</a> ' % (i, i) for i in range(len(titles)))
with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
    f.write("<html><head><title>Index</title></head><body>%s</body></html>\n" % links)
for i, title in enumerate(titles):
    with open(os.path.join(site, "p%d.html" % i), "w", encoding="utf-8") as f:
        f.write('<html><head><meta charset="utf-8"><title>%s</title></head><body>'
                '<a href="mailto:user%d@example.com">mail</a></body></html>\n' % (title, i))
PY
port=$(( 20000 + RANDOM % 20000 ))
"$python" -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do
  "$python" -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done

# --- The saves --------------------------------------------------------------------------------
export QUARVEL_DATA_ROOT="$work/data" XDG_CONFIG_HOME="$work/config"
"$cli" --site "http://127.0.0.1:$port/" --folder "$work/run" --threads 1 --set chkDomainCheck=0 \
  --save "$work/list.xls" --save "$work/list.xlsx" --save "$work/list.html" --save "$work/list.csv" \
  2>"$work/cli.err" || { cat "$work/cli.err" >&2; exit 1; }

# --- LibreOffice: both workbooks to UTF-8 CSV ------------------------------------------------
for kind in xls xlsx; do
  mkdir -p "$work/lo-$kind"
  soffice --headless -env:UserInstallation="file://$work/lo-profile" \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$work/lo-$kind" \
    "$work/list.$kind" >/dev/null 2>&1
done

# --- Chromium: the report's rendered DOM -------------------------------------------------------
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
chrome=(chromium-headless-shell --disable-gpu --disable-quic --no-first-run
        --disable-background-networking --disable-component-update --disable-sync
        --user-data-dir="$work/chrome" "${sandbox[@]}")
"${chrome[@]}" --dump-dom "file://$work/list.html" >"$work/report.dom" 2>/dev/null
"${chrome[@]}" --window-size=1000,900 --screenshot="$work/report.png" "file://$work/list.html" \
  >/dev/null 2>&1 || true
[ -n "${QUARVEL_REPORT_SCREENSHOT:-}" ] && cp "$work/report.png" "$QUARVEL_REPORT_SCREENSHOT"

# --- The checks ---------------------------------------------------------------------------------
"$python" - "$work" <<'PY'
import csv, html.parser, sys
work = sys.argv[1]
failures = []
def check(what, ok):
    print(("ok      " if ok else "FAILED  ") + what)
    if not ok:
        failures.append(what)

def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))

expected_titles = {
    "user0@example.com": "755", "user1@example.com": "0755-1234 5678",
    "user2@example.com": "t" * 253, "user3@example.com": "联系我们 - 深圳市电子有限公司",
    "user4@example.com": 'Say "hi", friend',
    "user5@example.com": "<script>document.body.setAttribute('data-pwned','1')</script>",
}
for name, path in [("xls through LibreOffice", work + "/lo-xls/list.csv"),
                   ("xlsx through LibreOffice", work + "/lo-xlsx/list.csv")]:
    table = rows(path)
    check(name + ": header in row 0", table[0] == ["Email", "URL", "标题"])
    titles = {r[0]: r[2] for r in table[1:]}
    for address, title in expected_titles.items():
        check("%s: %s has %r" % (name, address, title[:40]), titles.get(address) == title)

table = rows(work + "/list.csv")
titles = {r[0]: r[2] for r in table[1:] if len(r) == 3}
check("csv: every row whole", all(len(r) == 3 for r in table) and len(table) == 7)
check("csv: quotes and commas kept", titles.get("user4@example.com") == 'Say "hi", friend')
check("csv: 300 characters kept", titles.get("user2@example.com") == "t" * 300)

class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.text, self.scripts, self.pwned = [], 0, False
    def handle_starttag(self, tag, attrs):
        self.scripts += tag == "script"
        self.pwned |= any(k == "data-pwned" for k, _ in attrs)
    def handle_data(self, data):
        self.text.append(data)
dom = Text()
dom.feed(open(work + "/report.dom", encoding="utf-8").read())
text = "".join(dom.text)
check("report: rendered by the browser", "该报告由“Quarvel”生成" in text)
check("report: the script tag shows as text", "<script>document.body.setAttribute" in text)
check("report: no script element and nothing ran", dom.scripts == 0 and not dom.pwned)
check("report: Chinese title rendered", "联系我们 - 深圳市电子有限公司" in text)
print("all checks passed" if not failures else "%d checks failed" % len(failures))
sys.exit(1 if failures else 0)
PY
