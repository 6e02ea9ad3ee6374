#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZYM_BUILD_DIR:-$root/build}"
# The 3D view draws through GLX: on a Wayland desktop the program runs on XWayland.
export GDK_BACKEND="${GDK_BACKEND:-x11}"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Start the designer on a virtual X server instead:  xvfb-run -a tools/run.sh [arguments]" >&2
  exit 2
fi
"$root/tools/setup.sh" "$build"
exec "$build/bin/ZymComponent" "$@"
