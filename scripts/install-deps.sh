#!/usr/bin/env bash
# Installs what the build, the tests and the stand-in server need on Debian 12.
# Quiet and quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-websockets-dev qt6-charts-dev qt6-svg-dev
  qt6-positioning-dev qt6-image-formats-plugins libqt6svg6 qt6-translations-l10n
  qcoro-qt6-dev qtkeychain-qt6-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev
  fonts-inter fonts-material-design-icons-iconfont fonts-font-awesome
  xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools
)
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ ! -d server/node_modules ] || [ server/package-lock.json -nt server/node_modules/.stamp ]; then
  (cd server && npm ci --silent --no-audit --no-fund >/dev/null && touch node_modules/.stamp)
fi
