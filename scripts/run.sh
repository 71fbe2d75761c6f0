#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts the stand-in server
# with its demo account and opens Zelk pointed at it. The server keeps its data
# in a file under the user's data folder, so that a restart keeps the session
# and the records; delete that file to start afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
port="$(sed -n 's#^API_URL=http://127.0.0.1:\([0-9]*\).*#\1#p' assets/.env)"
data_file="${XDG_DATA_HOME:-$HOME/.local/share}/zelk/stand-in-server.json"
node server/src/index.js --port "${port:-8787}" --data-file "$data_file" &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true' EXIT
sleep 1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No desktop session: a display, a D-Bus session and an unlocked keyring of
  # its own, so that the session can be stored without any system prompt.
  echo "No display found: running under Xvfb with a D-Bus session and keyring of its own."
  xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- scripts/with-keyring.sh build/bin/zelk "$@"
else
  build/bin/zelk "$@"
fi
