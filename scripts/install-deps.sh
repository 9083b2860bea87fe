#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, skipping what is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # host build
  g++ cmake make pkg-config libwebkit2gtk-4.1-dev libbrotli-dev libgtest-dev libbenchmark-dev
  # native tests: a display, a window manager, input, screenshots, web-view driving, fuzzing
  xvfb xauth openbox xdotool x11-utils imagemagick webkit2gtk-driver clang libclang-rt-14-dev libxfixes-dev
  # the program's dialogs read back as a screen reader reads them
  dbus-daemon at-spi2-core libatspi2.0-dev
  # front-end browser tests
  chromium
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# npm ci only when the lock file changed since the last install
stamp=web/node_modules/.install-stamp
if [ ! -f "$stamp" ] || [ web/package-lock.json -nt "$stamp" ]; then
  (cd web && npm ci --no-audit --no-fund)
  touch "$stamp"
fi
