#!/usr/bin/env bash
# What today's web options find: serves the Linux kernel documentation (bench/kernel_docs.sh)
# with nginx on 127.0.0.1 and crawls it with quarvel-cli at 20 downloads three times - with the
# four options of today's web off (the program as it was), with their defaults, and with the
# defaults and a page-size limit of 8192 KB - and prints the addresses each run found and the
# ratios. A sample of the addresses the options added is checked against the pages: each must
# stand in a page of the site once its character references and percent-escapes are decoded.
#
#   bench/addresses_found.sh [SAMPLE]   (default 200 addresses checked; the build in build/ is
#                                        used, or QUARVEL_CLI=/path/to/quarvel-cli)
set -euo pipefail

sample=${1:-200}
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${QUARVEL_CLI:-$root/build/bin/quarvel-cli}
threads=20

if ! command -v nginx >/dev/null && [ ! -x /usr/sbin/nginx ]; then
  echo "installing nginx-light" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends nginx-light >&2
fi
. "$root/bench/serve_folder.sh"
if [ ! -x "$cli" ]; then
  echo "no quarvel-cli at $cli: build first (scripts/build.sh) or set QUARVEL_CLI" >&2
  exit 1
fi
docs=$("$root/bench/kernel_docs.sh")

work=$(mktemp -d /tmp/quarvel-addresses-bench.XXXXXX)
chmod 755 "$work"
finish() {
  stop_serving "$work"
  rm -rf "$work"
}
trap finish EXIT
serve_folder "$work" "$docs"

# crawl NAME [--set ...]: one run into $work/NAME; prints its summary line.
crawl() {
  local name=$1
  shift
  QUARVEL_DATA_ROOT="$work/data" XDG_CONFIG_HOME="$work/config-$name" \
    "$cli" --site "${served_url}index.html" --folder "$work/$name" --threads "$threads" \
    --set optSaveEMailsLineByLine=1 "$@" >"$work/$name.out" 2>"$work/$name.err" || true
  tail -n 1 "$work/$name.out"
  # One address a line; the file's batches end with an empty line.
  grep -v '^$' "$work/$name/EMail.txt" | sort -u >"$work/$name.addresses" || true
}

echo "site: $docs on $served_url (nginx), $threads downloads, the 5,000-page stop"
echo "options off:      $(crawl off --set chkHttpsReach=0 --set chkFullDecoding=0 \
  --set chkRefuseJunkAddresses=0 --set chkPoliteCrawling=0)"
echo "defaults:         $(crawl on)"
echo "defaults, 8192 KB: $(crawl big --set txtMaxPageSize=8192)"
off=$(wc -l <"$work/off.addresses")
on=$(wc -l <"$work/on.addresses")
big=$(wc -l <"$work/big.addresses")
awk -v off="$off" -v on="$on" -v big="$big" 'BEGIN {
  printf "addresses: off %d, defaults %d (%.1f times), 8192 KB %d (%.1f times)\n",
         off, on, on / (off ? off : 1), big, big / (off ? off : 1)
}'

# The addresses the options added, a sample of them checked against the decoded pages.
comm -13 "$work/off.addresses" "$work/big.addresses" >"$work/added.addresses"
python3 - "$docs" "$work/added.addresses" "$sample" <<'PY'
import html, os, random, re, sys, urllib.parse
docs, added_file, sample = sys.argv[1], sys.argv[2], int(sys.argv[3])
added = [a.strip().lower() for a in open(added_file, encoding="utf-8", errors="replace") if a.strip()]
random.seed(12)
picked = set(random.sample(added, min(sample, len(added))))
# The forms a page writes an address in: character references, percent-escapes, markup between
# the parts ("name<span>&#64;</span>host") and the written-out "name at host dot org".
found = set()
for folder, _, files in os.walk(docs):
    for name in files:
        if not name.endswith(".html"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            text = f.read()
        decoded = urllib.parse.unquote(html.unescape(html.unescape(text))).lower()
        bare = re.sub(r"<[^>]*>", "", decoded)
        joined = re.sub(r"\s*[\[({]\s*at\s*[\])}]\s*| at ", "@", decoded + "\n" + bare)
        joined = re.sub(r"\s*[\[({]\s*(?:dot|\.)\s*[\])}]\s*| dot ", ".", joined)
        for address in picked - found:
            if address in joined:
                found.add(address)
missing = sorted(picked - found)
print("added by the options: %d; checked %d, found in the pages %d" % (len(added), len(picked), len(found)))
for address in missing[:20]:
    print("  not in any page: " + address)
sys.exit(1 if missing else 0)
PY
