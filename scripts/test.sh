#!/usr/bin/env bash
# Runs every test headless. Services the tests need (the CUPS printer) are started here. With
# --sanitizers, runs them once more as built by `scripts/build.sh --sanitizers`.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
if [ -x scripts/start-printer.sh ]; then
  scripts/start-printer.sh
fi
trees=(build)
if [ "${1:-}" = --sanitizers ]; then
  trees+=(build-sanitizers)
fi
status=0
for tree in "${trees[@]}"; do
  echo "== tests in $tree"
  (cd "$tree" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600) || status=1
done
exit "$status"
