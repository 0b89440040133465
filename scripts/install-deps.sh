#!/usr/bin/env bash
# Debian 12 packages for building, running and testing the floor manager.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq \
  build-essential cmake ninja-build \
  qt6-base-dev qt6-webengine-dev libqt6webenginewidgets6 \
  fonts-ipafont-gothic libbenchmark-dev \
  cups libcups2-dev poppler-utils \
  pkg-config libxcb1-dev \
  xvfb xauth openbox x11-utils xdotool imagemagick locales >/dev/null
# The tests run in ja_JP.UTF-8 (cmake/FloorTest.cmake), as on a Japanese desktop; without the
# locale glibc would silently run them in C.
if ! locale -a | grep -qix 'ja_JP\.utf-\?8'; then
  sed -i 's/^#[[:space:]]*\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'ja_JP\.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi
