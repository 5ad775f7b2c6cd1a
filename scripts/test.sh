#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test
"$root/scripts/build.sh" -DQUARVEL_BUILD_TESTS=ON -DQUARVEL_BUILD_BENCHMARKS=ON
cd "$root/build"
ctest --output-on-failure --timeout 300 --parallel "$(nproc)"
