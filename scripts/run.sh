#!/usr/bin/env bash
# Installs what is missing, builds the game host and runs its main job.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target GameHost
exec build/default/host/GameHost "$@"
