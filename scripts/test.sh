#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test

# The HTTP client once more under the address and undefined-behaviour sanitisers: only its own
# test program is built in build-asan, so this stays short (reports need only line tables: -g1).
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DQUARVEL_SANITIZE=address -DQUARVEL_BUILD_TESTS=ON -DQUARVEL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-asan" --parallel "$(nproc)" --target quarvel_curl_client_tests
QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$root/build-asan/bin/quarvel_curl_client_tests" --gtest_brief=1

# The crawl once more under the thread sanitiser, in build-tsan: the engine's tests and the
# whole runs (the real client, several downloads at once, so the analysis pool's workers and
# their hand-over to the event loop; the command-line runs start quarvel-cli, built here too).
# QProcess starts those runs with a vfork-like clone, which the sanitiser takes for a fork of a
# process with threads; the child only execs, so it is let go on (die_after_fork=0). Reports
# need only line tables, and -O1 -g1 compiles in two thirds of the time -O2 -g takes.
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DQUARVEL_SANITIZE=thread -DQUARVEL_BUILD_TESTS=ON \
  -DQUARVEL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-tsan" --parallel "$(nproc)" \
  --target quarvel_crawl_tests quarvel_e2e_tests quarvel-cli
# Qt's own locking is invisible to the sanitiser: scripts/tsan.supp says which report that gives.
for program in quarvel_crawl_tests quarvel_e2e_tests; do
  TSAN_OPTIONS="die_after_fork=0 suppressions=$root/scripts/tsan.supp" \
    "$root/build-tsan/bin/$program" --gtest_brief=1
done

"$root/scripts/build.sh" -DQUARVEL_BUILD_TESTS=ON -DQUARVEL_BUILD_BENCHMARKS=ON
cd "$root/build"
ctest --output-on-failure --timeout 300 --parallel "$(nproc)"
