#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest (under Xvfb for the GUI tests),
# then runs the suites that feed untrusted input to the readers again under AddressSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZYM_BUILD_DIR:-$root/build}"
asan="${ZYM_ASAN_BUILD_DIR:-$root/build-asan}"
"$root/tools/setup.sh" "$build"
export LANG=C.UTF-8
unset LC_ALL
jobs="$(nproc)"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"

# Readers of files from outside, rebuilt with AddressSanitizer and UBSan; only their test programs.
ZYM_BUILD_TYPE=RelWithDebInfo ZYM_TARGETS="ZymCoreDataTests" \
  "$root/tools/setup.sh" "$asan" -DZYM_SANITIZE=ON -DZYM_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs" -R '\.Untrusted'
