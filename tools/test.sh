#!/usr/bin/env bash
# Checks the formatting and the layering, builds everything (benchmarks included, which it does not
# run) and runs every test through CTest (under Xvfb for the GUI tests), then builds the test
# programs labelled "untrusted" with AddressSanitizer and UBSan and runs them again.
# Settings: ZYM_BUILD_DIR, ZYM_ASAN_BUILD_DIR (build folders); ZYM_JOBS (parallel jobs, default: all cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZYM_BUILD_DIR:-$root/build}"
asan="${ZYM_ASAN_BUILD_DIR:-$root/build-asan}"
"$root/tools/setup.sh" --packages-only

# Formatting of our sources, before anything is built.
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' '*.hpp')
else
  mapfile -t sources < <(find . -path ./build -prune -o -path './build-*' -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print)
fi
clang-format --dry-run --Werror "${sources[@]}"
echo "Formatting checked: ${#sources[@]} files."

# Links and includes of every library against the table of deliverables, then the build.
"$root/tools/setup.sh" --configure-only "$build"
"$root/tools/check_layering.py" "$build"
"$root/tools/setup.sh" "$build"

export LANG=C.UTF-8
unset LC_ALL
jobs="${ZYM_JOBS:-$(nproc)}"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"

# Readers of files from outside, rebuilt with AddressSanitizer and UBSan: only the test programs
# labelled "untrusted" (zym_untrusted_tests) and what they need.
ZYM_BUILD_TYPE=RelWithDebInfo ZYM_TARGETS_FILE=untrusted-targets.txt \
  "$root/tools/setup.sh" "$asan" -DZYM_SANITIZE=ON -DZYM_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs" -L untrusted --no-tests=error

# Every reader of outside data fuzzed for a bounded time (clang, libFuzzer, ASan and UBSan).
ZYM_FUZZ_JOBS="$jobs" "$root/tools/fuzz.sh"
