#!/usr/bin/env bash
# Runs a command with an unlocked keyring in the current D-Bus session (the run
# command starts one when it starts its own display). On the first run it makes
# the login keyring with an empty password, the keyring's own choice for a
# machine without a desktop: no "choose a password for the new keyring" window
# shows, and the session stays stored across restarts. Such a keyring is kept
# unencrypted, readable by this user only (the file is 0600).
set -euo pipefail
if ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  echo "gnome-keyring-daemon not found: the session cannot be stored." >&2
  exec "$@"
fi
keyrings="${XDG_DATA_HOME:-$HOME/.local/share}/keyrings"
if [ ! -e "$keyrings/login.keyring" ]; then
  mkdir -p "$keyrings"
  chmod 700 "$keyrings"
  (
    umask 077
    printf '[keyring]\ndisplay-name=login\nctime=0\nmtime=0\nlock-on-idle=false\nlock-after=false\n' \
      >"$keyrings/login.keyring"
  )
fi
[ -e "$keyrings/default" ] || (umask 077 && printf 'login' >"$keyrings/default")
eval "$(gnome-keyring-daemon --start --components=secrets)"
export GNOME_KEYRING_CONTROL
exec "$@"
