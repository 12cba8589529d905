#!/usr/bin/env bash
# Installs what the game needs, builds it as released in build/release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
. scripts/builds.sh
install_packages $GAME_PACKAGES
configure_release
cmake --build build/release --target kestrune
exec build/release/kestrune
