#!/usr/bin/env bash
# Renders every help page in headless Chromium and checks that it shows text, a title, its
# stylesheet and its images, and that every link points at a page (and anchor) of the help.
#   scripts/check-help-pages.sh [HELP_FOLDER]     (default: build/bin/help)
# Chromium is the program named by $CHROMIUM, else chromium-headless-shell, which is installed
# when it is missing (it is large, so it is not one of the test packages). Exit status 0 when
# every page is whole.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
help=$(cd "${1:-$root/build/bin/help}" && pwd)
if [[ -z "${CHROMIUM:-}" ]] && ! command -v chromium-headless-shell >/dev/null; then
  echo "installing chromium-headless-shell" >&2
  sudo=""
  [[ $EUID -eq 0 ]] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends chromium-headless-shell >&2
fi
browser=${CHROMIUM:-$(command -v chromium-headless-shell)}

pages=$(cd "$help" && ls -- *.htm | paste -sd, -)
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$profile"
       --allow-file-access-from-files --virtual-time-budget=20000 --dump-dom)
# Chromium refuses to start as root with its sandbox; users never run the check as root.
[[ $EUID -eq 0 ]] && flags+=(--no-sandbox)

report=$(timeout 120 "$browser" "${flags[@]}" \
  "file://$root/scripts/help-check.htm?folder=file://$help/&pages=$pages" 2>/dev/null |
  sed -n '/<pre id="result">/,/<\/pre>/p' | sed -e 's/.*<pre id="result">//' -e 's/<\/pre>.*//')
echo "$report"
grep -qx DONE <<<"$report" || { echo "check-help-pages: the pages were not all rendered" >&2; exit 1; }
checked=$(grep -c '^OK ' <<<"$report" || true)
broken=$(grep -c '^BROKEN ' <<<"$report" || true)
echo "$checked help pages whole, $broken broken"
[[ $broken -eq 0 && $checked -gt 0 ]]
