#!/usr/bin/env bash
# Installs what the engine needs on Debian 12: "run" what builds and runs it, "test" (the default)
# that and what its tests, benchmarks and fuzzers call. "--list run|test" prints the packages.
# Idempotent: packages already present are skipped, and V8 is unpacked once.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
v8_dir="$root/build/third_party/libnode"

# The compiler and build tools, the libraries the engine links, Mesa's OpenGL (llvmpipe where
# there is no GPU), and the libraries V8's libnode108 loads (the copy unpacked into the build
# tree has no package to bring them).
run_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libshaderc-dev libspirv-cross-c-shared-dev glslang-dev spirv-tools
  libstb-dev libtiff-dev libassimp-dev zlib1g-dev libdeflate-dev libsndfile1-dev libfreetype-dev
  libgl1-mesa-dri libglx-mesa0
  libuv1 libicu72 libc-ares2 libnghttp2-14 libbrotli1 libssl3
)
# GoogleTest; python3 for the end-to-end and docs scripts; a virtual display and the xauth that
# xvfb-run needs (xvfb only recommends it); the window, picture and sound tools the tests call;
# /usr/bin/time for the benchmarks; clang and its sanitizer runtimes for the fuzzers.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev python3
  xvfb xauth x11-utils xdotool imagemagick sox time assimp-utils
  clang libclang-rt-14-dev
)

list=false
if [ "${1:-}" = "--list" ]; then
  list=true
  shift
fi
mode="${1:-test}"
case "$mode" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--list] [run|test]" >&2
    exit 2
    ;;
esac
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

# Nothing changed since the last complete check of this mode: neither the package database nor
# this script.
stamp="$root/build/.deps-checked-$mode"
if [ "$stamp" -nt /var/lib/dpkg/status ] && [ "$stamp" -nt "${BASH_SOURCE[0]}" ]; then
  exit 0
fi

# Runs a command as root: directly, through sudo, or not at all with a word on what to do.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo > /dev/null; then
    sudo "$@"
  else
    cat >&2 << EOF
install-deps.sh: installing ${wanted} needs root, and this machine has no sudo. Either run the
script once as root, which asks for root's password:
    su -c 'bash $root/scripts/install-deps.sh $mode'
or install sudo and let this user use it (as root: apt-get install sudo; adduser $(id -un) sudo;
then log in again), and run the command again.
EOF
    exit 1
  fi
}

# A machine whose packages are all in place may have no package lists at all.
package_lists_ready=false
need_package_lists() {
  if ! $package_lists_ready; then
    as_root apt-get update -qq
    package_lists_ready=true
  fi
}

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
  wanted="${missing[*]}"
  echo "Installing: $wanted"
  need_package_lists
  # Set through env: sudo would drop it from its own environment.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Why apt will not install libnode-dev, from what it said when asked to.
v8_blocker() {
  local said="$1" node
  node="$(dpkg-query -W -f='${Version}' nodejs 2>/dev/null || true)"
  if [ -n "$node" ] && ! grep -qF "| $node |" <<< "$(apt-cache madison nodejs)"; then
    echo "the installed nodejs $node is not Debian's, and apt will not put libnode108 beside it"
  elif grep -q '^Remv ' <<< "$said"; then
    echo "it would remove $(awk '/^Remv / {print $2}' <<< "$said" | paste -sd ' ')"
  else
    grep -E '^(E:| )' <<< "$said" | sed 's/^ *//' | paste -sd ' '
  fi
}

# V8 10.2 comes from Debian's libnode. Where apt installs libnode-dev without removing anything
# it is installed; where another Node.js is in the way, the two packages are unpacked into the
# build tree instead (CMake looks there first).
if [ -n "${installed[libnode-dev]:-}" ]; then
  echo "V8: using the system libnode-dev"
elif [ -f "$v8_dir/usr/include/node/v8.h" ] && compgen -G "$v8_dir/usr/lib/*/libnode.so.108" > /dev/null; then
  echo "V8: using the libnode unpacked in $v8_dir"
else
  if ! apt-cache show libnode-dev > /dev/null 2>&1; then
    wanted="the package lists"
    need_package_lists
  fi
  said="$(apt-get install -s -q --no-install-recommends libnode-dev 2>&1)" && fits=true || fits=false
  if $fits && ! grep -q '^Remv ' <<< "$said"; then
    echo "V8: installing the system libnode-dev"
    wanted="libnode-dev"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libnode-dev
  else
    echo "V8: the system libnode-dev cannot be installed ($(v8_blocker "$said")); unpacking libnode108 and libnode-dev into $v8_dir"
    # Downloaded where apt's unprivileged download user may write, and unpacked aside, so that
    # an interrupted run leaves no half copy behind.
    debs="$(mktemp -d)"
    trap 'rm -rf "$debs" "$v8_dir.partial"' EXIT
    if [ "$(id -u)" -eq 0 ] && id _apt > /dev/null 2>&1; then
      chown _apt "$debs"
    fi
    (cd "$debs" && apt-get download -qq libnode108 libnode-dev)
    rm -rf "$v8_dir.partial"
    mkdir -p "$v8_dir.partial"
    for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$v8_dir.partial"; done
    rm -rf "$v8_dir"
    mv "$v8_dir.partial" "$v8_dir"
    echo "V8: unpacked into $v8_dir"
  fi
fi
mkdir -p "$root/build"
touch "$stamp"
