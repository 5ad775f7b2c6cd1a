#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test

# The HTTP client once more under the address and undefined-behaviour sanitisers: only its own
# test program is built in build-asan, so this stays short.
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARVEL_SANITIZE=ON \
  -DQUARVEL_BUILD_TESTS=ON -DQUARVEL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-asan" --parallel "$(nproc)" --target quarvel_curl_client_tests
QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$root/build-asan/bin/quarvel_curl_client_tests" --gtest_brief=1

"$root/scripts/build.sh" -DQUARVEL_BUILD_TESTS=ON -DQUARVEL_BUILD_BENCHMARKS=ON
cd "$root/build"
ctest --output-on-failure --timeout 300 --parallel "$(nproc)"
