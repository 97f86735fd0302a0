#!/usr/bin/env bash
# Runs the zeel bench with the vips comparison: installs libvips-tools (for
# the bench only; the program never uses vips) and then
#   bench/zeel_vips.sh [build dir=build-release] [spreads=10] [rounds=1] [modes=s] [cores=all, e.g. 2,8,15]
set -euo pipefail
BUILD_DIR="${1:-build-release}"
if ! command -v vips >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends libvips-tools
fi
exec "$BUILD_DIR/bench/zeel_bench" "${2:-10}" "${3:-1}" "${4:-s}" "${5:-}"
