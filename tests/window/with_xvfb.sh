#!/bin/sh
# Runs a command on a private Xvfb display. The server picks a free display
# number itself (-displayfd), so parallel runs never race for one, and it
# does not reset when its last client leaves (a reset refuses the windows that
# connect meanwhile). Usage: with_xvfb.sh WxHxD command args...
set -u
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-xvfb-XXXXXX") || exit 1
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$dir"' EXIT
# The number is written once the server accepts clients; a generous bound for
# a loaded machine.
tries=0
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
  if ! kill -0 $server 2>/dev/null || [ $tries -ge 1200 ]; then
    echo "Xvfb gave no display:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
DISPLAY=:$(cat "$dir/display") "$@"
