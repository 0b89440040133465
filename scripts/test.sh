#!/usr/bin/env bash
# Runs every test headless. The tests that print start a CUPS server of their own; the
# machine's printing is left as it is. With --sanitizers, runs them once more as built by
# `scripts/build.sh --sanitizers`.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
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
