#!/bin/sh
# velora starts on the demo composition on a virtual display and quits on SIGTERM the way File Exit
# does: exit status 0 and the options file written. Skipped (77) without Xvfb or the demo.
set -eu
velora=$1
demo=$2
command -v xvfb-run >/dev/null 2>&1 || exit 77
[ -f "$demo" ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" VELORA_AUDIO_OUTPUT=silent
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  "$0" "$1" &
  pid=$!
  sleep 2
  kill -0 "$pid"
  kill -TERM "$pid"
  wait "$pid"' "$velora" "$demo"
test -s "$XDG_CONFIG_HOME/velora/VLOpt.opt"
