#!/usr/bin/env bash
# The long run of the browser's kill test: tools/web-kill-run.sh [TRIALS]   (default 100)
#
# Kills Chromium at a random moment 0-300 ms after a change of the save, TRIALS times, reopens it
# and checks the stored save each time (tests/web/kill.test.mjs; CI runs a handful). Builds the
# site first unless TATAMI_WEB_SITE names one. About 20 s a trial.
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-100}
case "$trials" in ''|*[!0-9]*) echo "usage: tools/web-kill-run.sh [TRIALS]" >&2; exit 2 ;; esac
[ -n "${TATAMI_WEB_SITE:-}" ] || tools/web-build.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund >/dev/null)
TATAMI_KILL_TRIALS=$trials node --test tests/web/kill.test.mjs
