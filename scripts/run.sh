#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Vantrel and starts it on the
# library that lies beside the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF
cmake --build "$root/build" --target vantrel
exec "$root/build/src/vantrel" "$@"
