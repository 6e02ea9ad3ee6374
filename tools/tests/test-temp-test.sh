#!/usr/bin/env bash
# The test command's check for stray logs counts the logs of the run's own programs, not those that
# other programs of the machine write meanwhile in the system's temporary folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../test-temp.sh"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/test-temp.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The system's temporary folder of this check, where a program run by hand beside the tests logs.
systemTemp="$scratch/system/"
mkdir -p "$systemTemp"
export TMPDIR="$systemTemp"
zym_run_temp "$scratch/build"
[[ "$TMPDIR" == "$scratch/build/Testing/Temporary/run/" && -d "$TMPDIR" ]] ||
  fail "the run's folder is not TMPDIR: $TMPDIR"

TMPDIR="$systemTemp" bash -c 'touch "${TMPDIR}Zymora.1.log"'
[[ -z "$(zym_stray_logs)" ]] || fail "a log of another program counts as the run's: $(zym_stray_logs)"

# A program of the run that falls back on the temporary folder it inherits.
bash -c 'touch "${TMPDIR}Zymora.2.log"'
[[ "$(zym_stray_logs)" == "$scratch/build/Testing/Temporary/run/Zymora.2.log" ]] ||
  fail "the run's own stray log is not found: '$(zym_stray_logs)'"

# A new run starts from an empty folder.
zym_run_temp "$scratch/build"
[[ -z "$(zym_stray_logs)" ]] || fail "the logs of an earlier run count again: $(zym_stray_logs)"
echo "The stray-log check counts the run's logs only."
