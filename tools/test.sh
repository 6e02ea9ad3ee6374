#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest (under Xvfb for the GUI tests).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZYM_BUILD_DIR:-$root/build}"
"$root/tools/setup.sh" "$build"
export LANG=C.UTF-8
unset LC_ALL
jobs="$(nproc)"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"
