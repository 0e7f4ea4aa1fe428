#!/usr/bin/env bash
# Installs what is missing, builds the game host and runs content: the files
# named (see GameHost --help), or else the tour in examples/tour.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target GameHost
# With no content named, the tour runs; switches such as -url=... still apply.
named_content=0
for argument in "$@"; do
  [[ $argument == -* ]] || named_content=1
done
((named_content)) || set -- examples/tour "$@"
exec build/default/host/GameHost "$@"
