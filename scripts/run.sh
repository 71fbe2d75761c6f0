#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts the stand-in server
# with its demo account and opens Zelk pointed at it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
port="$(sed -n 's#^API_URL=http://127.0.0.1:\([0-9]*\).*#\1#p' assets/.env)"
node server/src/index.js --port "${port:-8787}" &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true' EXIT
sleep 1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: running under Xvfb."
  xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/zelk "$@"
else
  build/bin/zelk "$@"
fi
