#!/usr/bin/env bash
# Installs the Debian packages listed in deps/<kind>*.apt that are missing,
# and, for the test kind, the npm packages of deps/*.npm into .deps/node.
# Usage: scripts/install-deps.sh build|test|bench
set -euo pipefail
kind=${1:?usage: install-deps.sh build|test|bench}
root=$(cd "$(dirname "$0")/.." && pwd)

lists=("$root"/deps/build*.apt)
[ "$kind" = test ] && lists+=("$root"/deps/test*.apt)
[ "$kind" = bench ] && lists+=("$root"/deps/bench*.apt)

wanted=$(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in $wanted; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing Debian packages: ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$kind" = test ]; then
  npm_lists=("$root"/deps/*.npm)
  if [ -e "${npm_lists[0]}" ]; then
    npm_wanted=$(cat "${npm_lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
    # Node.js comes with the machine on some images (with its own npm); take
    # Debian's only where there is none.
    if ! command -v npm >/dev/null 2>&1; then
      sudo=""
      [ "$(id -u)" -ne 0 ] && sudo=sudo
      $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
      DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends nodejs npm
    fi
    mkdir -p "$root/.deps/node"
    need=0
    for package in $npm_wanted; do
      name=${package%@*}; [ -z "$name" ] && name=$package
      [ -d "$root/.deps/node/node_modules/$name" ] || need=1
    done
    if [ $need -eq 1 ]; then
      echo "Installing npm packages: $npm_wanted"
      (cd "$root/.deps/node" && npm install --silent --no-audit --no-fund --prefix . $npm_wanted)
    fi
  fi
fi
