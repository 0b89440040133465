#!/usr/bin/env bash
# Starts CUPS and makes a cups-pdf queue named PDF the default printer, so that the printing
# tests have a real printer whose jobs land as PDF files. Beside it, queues of the tests' own,
# which a test chooses through PRINTER: one that prints, one that refuses jobs and one that is
# stopped, so that its jobs stay pending. Safe to run again.
set -euo pipefail

default_queue=PDF
accepting=floor-test-accepting
refusing=floor-test-refusing
holding=floor-test-holding

# lpstat -r exits 0 either way; only its words tell.
scheduler_running() { LC_ALL=C lpstat -r 2>/dev/null | grep -qx "scheduler is running"; }

if ! scheduler_running; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "start-printer: CUPS is not running and only root can start it; printing tests may skip" >&2
    exit 0
  fi
  cupsd
  for _ in $(seq 50); do
    scheduler_running && break
    sleep 0.2
  done
  scheduler_running || { echo "start-printer: cupsd did not come up" >&2; exit 1; }
fi

ppd=$(find /usr/share/ppd /usr/share/cups/model -name CUPS-PDF_opt.ppd 2>/dev/null | head -n 1)
add_queue() {
  lpstat -p "$1" >/dev/null 2>&1 && return
  if [ -z "$ppd" ]; then
    echo "start-printer: CUPS-PDF_opt.ppd not found; install printer-driver-cups-pdf" >&2
    exit 1
  fi
  lpadmin -p "$1" -v cups-pdf:/ -E -P "$ppd"
}

add_queue "$default_queue"
lpadmin -d "$default_queue"

add_queue "$accepting"
cupsenable "$accepting"
cupsaccept "$accepting"

add_queue "$refusing"
cupsenable "$refusing"
cupsreject -r "refuses jobs for the printing tests" "$refusing"

add_queue "$holding"
cupsaccept "$holding"
cupsdisable -r "holds jobs for the printing tests" "$holding"
cancel -a "$holding" # what earlier runs left waiting there

echo "start-printer: CUPS is running, $default_queue is the default printer; test queues $accepting, $refusing, $holding"
