#!/usr/bin/env bash
# Installs what is missing, builds the game host and runs content: the files
# named (see GameHost --help), or else the tour in examples/tour. Paths on the
# command line are read from the folder the script is called from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

(
  cd "$root"
  scripts/install-deps.sh
  cmake --preset default
  cmake --build --preset default -j "$(nproc)" --target GameHost
)
# With no content named, the tour runs; switches such as -url=... still apply.
named_content=0
takes_value=0
for argument in "$@"; do
  if ((takes_value)); then
    takes_value=0
  elif [[ $argument == --project-dir || $argument == --progress ]]; then
    takes_value=1
  elif [[ $argument != -* ]]; then
    named_content=1
  fi
done
((named_content)) || set -- "$root/examples/tour" "$@"
exec "$root/build/default/host/GameHost" "$@"
