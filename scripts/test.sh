#!/usr/bin/env bash
# Runs every test headless. Services the tests need (the CUPS printer) are started here.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
if [ -x scripts/start-printer.sh ]; then
  scripts/start-printer.sh
fi
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
