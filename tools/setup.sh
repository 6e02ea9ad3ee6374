#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that are missing, then configures and builds.
# Usage: tools/setup.sh [build-dir [cmake options...]]
# Settings: ZYM_BUILD_TYPE (default Release); ZYM_TARGETS, a space-separated list that limits the build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift $(($# > 0 ? 1 : 0))

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$root/tools/packages.txt"

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZYM_BUILD_TYPE:-Release}" "${launcher[@]}" "$@"
targets=()
[[ -n "${ZYM_TARGETS:-}" ]] && read -r -a targets <<< "$ZYM_TARGETS" && targets=(--target "${targets[@]}")
cmake --build "$build" "${targets[@]}"
