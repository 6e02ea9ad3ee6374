#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZYM_BUILD_DIR:-$root/build}"
"$root/tools/setup.sh" "$build"
program="$build/bin/ZymComponent"
if [[ ! -x "$program" ]]; then
  echo "Everything that exists is built in $build/bin; the desktop program ZymComponent is not built yet."
  exit 0
fi
exec "$program" "$@"
