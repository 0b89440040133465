#!/usr/bin/env bash
# Starts CUPS and makes a cups-pdf queue named PDF the default printer, so that the printing
# test has a real printer whose jobs land as PDF files. Safe to run again.
set -euo pipefail

queue=PDF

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

if ! lpstat -p "$queue" >/dev/null 2>&1; then
  ppd=$(find /usr/share/ppd /usr/share/cups/model -name CUPS-PDF_opt.ppd 2>/dev/null | head -n 1)
  if [ -z "$ppd" ]; then
    echo "start-printer: CUPS-PDF_opt.ppd not found; install printer-driver-cups-pdf" >&2
    exit 1
  fi
  lpadmin -p "$queue" -v cups-pdf:/ -E -P "$ppd"
fi
lpadmin -d "$queue"
echo "start-printer: CUPS is running, $queue is the default printer"
