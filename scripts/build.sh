#!/usr/bin/env bash
# Configures and builds into build/: scripts/build.sh [extra cmake arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Optimised, with line tables for backtraces (-g1): full debug information would make the build a
# fifth slower; configure a Debug build for a debugger's view of variables.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
