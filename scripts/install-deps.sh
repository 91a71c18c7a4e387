#!/usr/bin/env bash
# Installs everything the engine needs to build, run and test on Debian 12.
# Idempotent: packages already present are skipped, and V8 is unpacked once.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
v8_dir="$root/build/third_party/libnode"

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libshaderc-dev libspirv-cross-c-shared-dev glslang-dev spirv-tools
  libstb-dev libtiff-dev libassimp-dev zlib1g-dev libdeflate-dev libsndfile1-dev libfreetype-dev libglm-dev libicu-dev
  libuv1 libicu72 libc-ares2 libnghttp2-14 libbrotli1 libssl3
  xvfb x11-utils xdotool imagemagick sox fonts-dejavu-core time
  libgl1-mesa-dri libglx-mesa0 mesa-utils
  libclang-rt-14-dev clang
)

# Nothing changed since the last complete check: neither the package database nor this script.
stamp="$root/build/.deps-checked"
if [ "$stamp" -nt /var/lib/dpkg/status ] && [ "$stamp" -nt "${BASH_SOURCE[0]}" ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# One query for all of them: a run with everything in place costs a fraction of a second.
declare -A installed=()
while read -r name; do
  installed["$name"]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" libnode-dev 2>/dev/null \
           | awk '/install ok installed/ {sub(/:.*/, "", $1); print $1}' || true)
missing=()
for p in "${packages[@]}"; do
  if [ -z "${installed[$p]:-}" ]; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# V8 10.2 comes from Debian's libnode. Where the system package installs cleanly we use it;
# where another Node.js blocks it, the two packages are unpacked into the build tree.
if [ -n "${installed[libnode-dev]:-}" ]; then
  echo "V8: using the system libnode-dev"
elif [ -f "$v8_dir/usr/include/node/v8.h" ] && compgen -G "$v8_dir/usr/lib/*/libnode.so.108" > /dev/null; then
  echo "V8: already unpacked in $v8_dir"
else
  if [ -x /usr/bin/node ] && ! dpkg-query -W -f='${Status}' nodejs 2>/dev/null | grep -q "install ok installed"; then
    echo "V8: a Node.js from elsewhere is installed; unpacking libnode into the build tree"
  fi
  # A machine whose packages are all in place may have no package lists at all.
  if ! apt-cache show libnode108 > /dev/null 2>&1; then
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  mkdir -p "$v8_dir/debs"
  (cd "$v8_dir/debs" && apt-get download libnode108 libnode-dev)
  for deb in "$v8_dir"/debs/*.deb; do dpkg-deb -x "$deb" "$v8_dir"; done
  echo "V8: unpacked into $v8_dir"
fi
mkdir -p "$root/build"
touch "$stamp"
