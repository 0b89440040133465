#!/usr/bin/env bash
# Starts the floor manager in the current directory, where it keeps its data files.
# The web engine will not run as root with its sandbox on, so root gets it switched off.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$top/build/src/app/floor-manager" "$@"
