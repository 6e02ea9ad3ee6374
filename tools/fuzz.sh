#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan), makes their seeds with the
# libraries' own writers, and runs each target for a bounded time; fails when any target finds a fault.
# The same build, whose libraries are all sanitized, holds the test programs labelled "untrusted",
# which tools/test.sh builds (--build-only --untrusted-tests) and runs before fuzzing.
# Usage: tools/fuzz.sh [--build-only] [--untrusted-tests] [target...]
#   (default: every target of fuzz/CMakeLists.txt; --untrusted-tests builds the untrusted-input test
#   programs too, --build-only stops after the build)
# Settings: ZYM_FUZZ_BUILD_DIR (default build-fuzz), ZYM_FUZZ_SECONDS per target (default 30),
# ZYM_FUZZ_TIMEOUT seconds per input (default 90: above the B-rep reader's own deadline for its
# checking parse, so that the reader always ends it), ZYM_FUZZ_RSS_MB (default 2048),
# ZYM_FUZZ_JOBS build jobs and targets fuzzed at once (default: the number of processors),
# ZYM_FUZZ_SCRATCH the folder for the files the readers are given (default /dev/shm when it can be
# written: saves sync every file).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZYM_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${ZYM_FUZZ_SECONDS:-30}"
timeout="${ZYM_FUZZ_TIMEOUT:-90}"
rss="${ZYM_FUZZ_RSS_MB:-2048}"
jobs="${ZYM_FUZZ_JOBS:-$(nproc)}"
scratchBase="${ZYM_FUZZ_SCRATCH:-/dev/shm}"
[[ -d "$scratchBase" && -w "$scratchBase" ]] || scratchBase="${TMPDIR:-/tmp}"
buildOnly=0
untrustedTests=0
while (($#)); do
  case "$1" in
    --build-only) buildOnly=1 ;;
    --untrusted-tests) untrustedTests=1 ;;
    *) break ;;
  esac
  shift
done

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool is missing (tools/packages.txt)" >&2; exit 1; }
done
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
  export CCACHE_NOHASHDIR=1
  # The test programs share precompiled headers; ccache caches their compilations only with these.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Line tables are all a sanitizer's report needs to name files and lines; full debug information
# would only make every object, and every link, several times larger.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DZYM_FUZZ=ON -DZYM_BUILD_TESTS=ON -DZYM_BUILD_BENCH=OFF >/dev/null
# Only the fuzz programs, the untrusted-input test programs when asked, and the libraries they link.
buildTargets=(ZymFuzzTargets)
if ((untrustedTests)); then
  mapfile -t untrusted < <(grep -v '^$' "$build/untrusted-targets.txt")
  buildTargets+=("${untrusted[@]}")
fi
cmake --build "$build" --target "${buildTargets[@]}" -- -j "$jobs"
((buildOnly)) && exit 0

targets=("$@")
((${#targets[@]})) || mapfile -t targets < "$build/fuzz-targets.txt"

export LANG=C.UTF-8
unset LC_ALL
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
# The corpus each target grows is kept between runs; seeds are made afresh from the current writers.
corpora="$build/fuzz-corpus"
seeds="$build/fuzz-seeds"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpora" "$artifacts"
rm -rf "$seeds"

# Runs one target for the set time; its summary goes to fuzz-TARGET.summary, its log to fuzz-TARGET.log.
run_target() {
  local target="$1" program="$build/bin/$1" scratch status=0
  # Scratch files and the log of each run stay in a folder of their own.
  scratch="$(mktemp -d "$scratchBase/zymfuzz.XXXXXX")"
  mkdir -p "$corpora/$target"
  TMPDIR="$scratch" "$program" -write_seeds="$seeds/$target"
  TMPDIR="$scratch" "$program" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss" \
    -artifact_prefix="$artifacts/$target-" -print_final_stats=1 \
    "$corpora/$target" "$seeds/$target" > "$build/fuzz-$target.log" 2>&1 || status=$?
  rm -rf "$scratch"
  {
    echo "== $target: ${seconds}s"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$build/fuzz-$target.log" |
      tail -n 3 || true
    if ((status != 0)); then
      echo "!! $target found a fault (exit $status); the report is $build/fuzz-$target.log:"
      grep -E -m 8 'ERROR|SUMMARY|runtime error|broken promise' "$build/fuzz-$target.log" ||
        tail -n 20 "$build/fuzz-$target.log"
      unit="$(grep -o -m 1 'Test unit written to [^ ]*' "$build/fuzz-$target.log" | cut -d' ' -f5 || true)"
      [[ -n "$unit" ]] && echo "   reproduce: $program $unit"
    fi
  } > "$build/fuzz-$target.summary"
  return "$status"
}

# Each target fuzzes on one core: as many run at once as there are build jobs.
declare -A running=()
failed=()
collect() {
  local pid="$1" target="${running[$1]}"
  wait "$pid" || failed+=("$target")
  cat "$build/fuzz-$target.summary"
  unset "running[$pid]"
}
for target in "${targets[@]}"; do
  [[ -z "$target" ]] && continue
  while ((${#running[@]} >= jobs)); do
    for pid in "${!running[@]}"; do
      kill -0 "$pid" 2>/dev/null || collect "$pid"
    done
    ((${#running[@]} >= jobs)) && sleep 1
  done
  run_target "$target" &
  running[$!]="$target"
done
for pid in "${!running[@]}"; do
  collect "$pid"
done

if ((${#failed[@]})); then
  echo "fuzz.sh: faults found by: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: ${#targets[@]} targets ran ${seconds}s each without a fault"
