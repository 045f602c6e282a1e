#!/usr/bin/env bash
# Installs the Debian packages that are missing. Usage: install-deps.sh build|test|bench
# (test and bench each take the build packages as well).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
want=${1:-build}
pkgs=()
while read -r kind name; do
    [[ -z "$kind" || "$kind" == \#* ]] && continue
    if [[ "$kind" == build || "$kind" == "$want" ]]; then pkgs+=("$name"); fi
done < "$here/packages.txt"

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
# node and npm may come from elsewhere than Debian; a working pair is enough.
if command -v node >/dev/null && command -v npm >/dev/null; then
    filtered=()
    for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
    missing=("${filtered[@]}")
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
