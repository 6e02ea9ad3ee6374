#!/usr/bin/env bash
# Checks the formatting and the layering, builds every library, program and test and runs every test
# through CTest (under Xvfb for the GUI tests), then builds one clang build with AddressSanitizer and
# UBSan that runs the test programs labelled "untrusted" again and fuzzes every reader of outside
# data (tools/fuzz.sh); the benchmark programs, which it does not run, are built while the fuzzers run.
# Settings: ZYM_BUILD_DIR, ZYM_FUZZ_BUILD_DIR (build folders); ZYM_JOBS (parallel jobs, default: all cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZYM_BUILD_DIR:-$root/build}"
sanitized="${ZYM_FUZZ_BUILD_DIR:-$root/build-fuzz}"
export ZYM_FUZZ_BUILD_DIR="$sanitized"
jobs="${ZYM_JOBS:-$(nproc)}"
"$root/tools/setup.sh" --packages-only

# Formatting of our sources, before anything is built.
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' '*.hpp')
else
  mapfile -t sources < <(find . -path ./build -prune -o -path './build-*' -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print)
fi
# One clang-format per batch of files, as many at once as there are jobs.
printf '%s\0' "${sources[@]}" | xargs -0 -n 64 -P "$jobs" clang-format --dry-run --Werror
echo "Formatting checked: ${#sources[@]} files."

# Links and includes of every library against the table of deliverables, then the build.
"$root/tools/setup.sh" --configure-only "$build" -DZYM_BUILD_BENCH=OFF
"$root/tools/check_layering.py" "$build"
"$root/tools/setup.sh" "$build" -DZYM_BUILD_BENCH=OFF

export LANG=C.UTF-8
unset LC_ALL
# The tests and the programs they start write their logs into folders of the build: each test
# program's own (Testing/Temporary/tmp), else the run's (Testing/Temporary/run), which is their
# TMPDIR. A log that lands in the run's folder fails the run.
source "$root/tools/test-temp.sh"
zym_run_temp "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"
mapfile -t strayLogs < <(zym_stray_logs)
if ((${#strayLogs[@]} > 0)); then
  echo "The tests left ${#strayLogs[@]} log files in $ZYM_RUN_TEMP, e.g. ${strayLogs[0]}" >&2
  exit 1
fi

# Readers of files from outside, in one clang build with AddressSanitizer and UBSan: the test
# programs labelled "untrusted" (zym_untrusted_tests) run again, then every fuzz target for a
# bounded time.
ZYM_FUZZ_JOBS="$jobs" "$root/tools/fuzz.sh" --build-only --untrusted-tests
# Many of these tests time a run against its limit; under the checker a run costs several times its
# release time, so no more than two run at once, as on the smallest machine the suite is run on.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/tools/lsan-suppressions.txt" \
  ctest --test-dir "$sanitized" --output-on-failure -j "$((jobs > 2 ? 2 : jobs))" -L untrusted --no-tests=error

# The benchmark programs, which the test command does not run, must still compile: they are built
# in the release folder, on one core, while the fuzzers run for their fixed time.
benchLog="$build/bench-build.log"
ZYM_JOBS=1 "$root/tools/setup.sh" "$build" -DZYM_BUILD_BENCH=ON > "$benchLog" 2>&1 &
bench=$!
fuzzStatus=0
ZYM_FUZZ_JOBS="$jobs" "$root/tools/fuzz.sh" || fuzzStatus=$?
if ! wait "$bench"; then
  echo "The benchmark programs do not build ($benchLog):" >&2
  grep -E -A 12 'FAILED|error' "$benchLog" | head -n 60 >&2 || tail -n 40 "$benchLog" >&2
  exit 1
fi
echo "Benchmark programs built."
exit "$fuzzStatus"
