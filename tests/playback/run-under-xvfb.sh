#!/bin/sh
# Runs a program on a virtual display of its own; skipped (77) without Xvfb.
set -eu
command -v xvfb-run >/dev/null 2>&1 || exit 77
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
