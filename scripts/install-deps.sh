#!/usr/bin/env bash
# Installs every system package the build, the tests and the program need.
# Idempotent: packages already present are left alone, and apt is only asked
# when something is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

mapfile -t wanted < <(cat "$here"/apt-packages/*.txt | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

sudo=""
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node.js runs the peer benchmarks and the npm test tools; the machine image
# ships one, Debian's is the fallback.
if ! command -v node >/dev/null 2>&1; then
  ${sudo:-} apt-get install -y -qq --no-install-recommends nodejs npm || true
fi

# Test tools from the npm registry (not needed to build or run the program).
if [[ -f "$here/npm/package.json" ]]; then
  if [[ ! -d "$here/npm/node_modules" || "$here/npm/package.json" -nt "$here/npm/node_modules" ]]; then
    (cd "$here/npm" && npm install --no-audit --no-fund --silent) && touch "$here/npm/node_modules"
  fi
fi
