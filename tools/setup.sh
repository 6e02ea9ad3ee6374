#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that are missing, configures when the build folder
# has no build files or other options are asked for than its cache holds (--configure-only always
# does), then builds what changed.
# Usage: tools/setup.sh [--packages-only | --configure-only] [build-dir [cmake options...]]
# Settings: ZYM_BUILD_TYPE (default Release); ZYM_TARGETS, a space-separated list that limits the build;
# ZYM_TARGETS_FILE, a file of the build folder, written while configuring, that lists the targets to build;
# ZYM_JOBS, the number of parallel compilations (default: Ninja's).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
step=all
if [[ "${1:-}" == --packages-only || "${1:-}" == --configure-only ]]; then
  step="${1#--}"
  shift
fi
build="${1:-$root/build}"
shift $(($# > 0 ? 1 : 0))

# One query for every listed package; a package that dpkg does not know is missing too.
wanted=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] || wanted+=("$pkg")
done < "$root/tools/packages.txt"
declare -A installed=()
while read -r pkg state; do
  [[ "$state" == installed ]] && installed["$pkg"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for pkg in "${wanted[@]}"; do
  [[ -n "${installed[$pkg]:-}" ]] || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[[ "$step" == packages-only ]] && exit 0

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths below the checkout are hashed relative to it, and the working folder is left out of the
  # hash of builds with debug information, so a clone in another folder reuses the cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
  export CCACHE_NOHASHDIR=1
  # The test programs share precompiled headers; ccache caches their compilations only with these.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
fi
# The benchmark programs belong to the default build (tools/run.sh, a developer's build); the test
# command leaves them out with -DZYM_BUILD_BENCH=OFF, which, coming later, wins.
options=(-G Ninja -DCMAKE_BUILD_TYPE="${ZYM_BUILD_TYPE:-Release}" "${launcher[@]}" -DZYM_BUILD_BENCH=ON "$@")

# Whether the build folder has its build files and its cache holds every -DNAME=VALUE asked for (the
# last one of a name wins, as in CMake); any other option but the generator configures again. Ninja
# runs CMake by itself when a CMakeLists file changed.
configured() {
  [[ -f "$build/build.ninja" && -f "$build/CMakeCache.txt" ]] || return 1
  local -A asked=() cached=()
  local i option line
  for ((i = 0; i < ${#options[@]}; ++i)); do
    option="${options[i]}"
    if [[ "$option" == -G ]]; then
      asked[CMAKE_GENERATOR]="${options[++i]}"
    elif [[ "$option" =~ ^-D([^:=]+)(:[A-Za-z]+)?=(.*)$ ]]; then
      asked["${BASH_REMATCH[1]}"]="${BASH_REMATCH[3]}"
    else
      return 1
    fi
  done
  local -a names=()
  for option in "${!asked[@]}"; do
    names+=(-e "$option:")
  done
  while IFS= read -r line; do
    [[ "$line" =~ ^([^/#][^:=]*):[A-Za-z]+=(.*)$ ]] && cached["${BASH_REMATCH[1]}"]="${BASH_REMATCH[2]}"
  done < <(grep -F "${names[@]}" "$build/CMakeCache.txt")
  for option in "${!asked[@]}"; do
    [[ -n "${cached[$option]+set}" && "${cached[$option]}" == "${asked[$option]}" ]] || return 1
  done
}

# The test command's --configure-only reads the build files next, so it always configures.
if [[ "$step" == configure-only ]] || ! configured; then
  cmake -S "$root" -B "$build" "${options[@]}"
fi
[[ "$step" == configure-only ]] && exit 0

targets=()
[[ -n "${ZYM_TARGETS:-}" ]] && read -r -a targets <<< "$ZYM_TARGETS"
if [[ -n "${ZYM_TARGETS_FILE:-}" ]]; then
  mapfile -t listed < <(grep -v '^$' "$build/$ZYM_TARGETS_FILE")
  if ((${#listed[@]} == 0)); then
    echo "No targets listed in $build/$ZYM_TARGETS_FILE" >&2
    exit 1
  fi
  targets+=("${listed[@]}")
fi
jobs=()
[[ -n "${ZYM_JOBS:-}" ]] && jobs=(-j "$ZYM_JOBS")
# Ninja itself, as `cmake --build` runs it, without CMake's own start-up.
ninja -C "$build" "${jobs[@]}" "${targets[@]}"
