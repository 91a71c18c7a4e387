#!/usr/bin/env bash
# Checks that scripts/install-deps.sh installs what the build, a run and the tests call, the way
# a fresh Debian 12 machine would meet it: each command and library they use comes from a
# package its list names; with PATH holding only what those packages install, xauth and python3
# are found, and without them in the list they are not; the headless tests that call the outside
# tools pass on that PATH; and on a machine lacking xauth and python3 the script installs them as
# root, through sudo, or says what to do without sudo. Needs the tests built in build/ (or
# $BUILD_DIR); takes about a minute.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
failures=0
fail() {
  echo "check-deps: $*" >&2
  failures=$((failures + 1))
}

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"

mapfile -t run_list < <(bash "$root/scripts/install-deps.sh" --list run)
mapfile -t test_list < <(bash "$root/scripts/install-deps.sh" --list test)

# The installed packages that the named ones depend on directly.
depends_of() {
  dpkg-query -W -f='${Depends}, ${Pre-Depends}\n' "$@" 2> /dev/null \
    | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/^ +//; s/ +$//' | grep -v '^$' | sort -u
}

# The package that installed a path, following symbolic links (alternatives among them) until
# one is a package's own file.
owner_of() {
  local path="$1" owner target
  for _ in 1 2 3 4 5 6 7 8; do
    owner="$(dpkg-query -S "$path" 2> /dev/null | head -n 1 | cut -d: -f1)"
    # Packages name /lib, /bin and /sbin files as they were before /usr was merged.
    if [ -z "$owner" ] && [[ "$path" == /usr/* ]]; then
      owner="$(dpkg-query -S "${path#/usr}" 2> /dev/null | head -n 1 | cut -d: -f1)"
    fi
    if [ -n "$owner" ]; then
      echo "$owner"
      return
    fi
    [ -L "$path" ] || return 0
    target="$(readlink "$path")"
    case "$target" in
      /*) path="$target" ;;
      *) path="$(dirname "$path")/$target" ;;
    esac
  done
}

in_list() {
  local wanted="$1" item
  shift
  for item in "$@"; do
    if [ "$item" = "$wanted" ]; then return 0; fi
  done
  return 1
}

# --- 1. Each command a step calls comes from the package named for it, which its list holds.
# The commands are looked up in the system's own folders, not on the caller's PATH.
#   step  command     package
needs=(
  "run    cmake       cmake"
  "run    ninja       ninja-build"
  "run    c++         build-essential"
  "run    cc          build-essential"
  "run    pkg-config  pkg-config"
  "test   ctest       cmake"
  "test   python3     python3"
  "test   xvfb-run    xvfb"
  "test   Xvfb        xvfb"
  "test   xauth       xauth"
  "test   xdotool     xdotool"
  "test   xwininfo    x11-utils"
  "test   import      imagemagick"
  "test   convert     imagemagick"
  "test   identify    imagemagick"
  "test   sox         sox"
  "test   assimp      assimp-utils"
  "test   time        time"
  "test   clang       clang"
  "test   clang++     clang"
)
for line in "${needs[@]}"; do
  read -r step command package <<< "$line"
  if [ "$step" = "run" ]; then list=("${run_list[@]}"); else list=("${test_list[@]}"); fi
  if ! in_list "$package" "${list[@]}"; then
    fail "the $step list lacks $package, which gives $command"
    continue
  fi
  found=""
  for folder in /usr/bin /usr/sbin /bin /sbin; do
    if [ -x "$folder/$command" ]; then
      found="$folder/$command"
      break
    fi
  done
  owner="$([ -z "$found" ] || owner_of "$found")"
  if [ -z "$owner" ]; then
    fail "$command is not installed by any package"
  elif [ "$owner" != "$package" ] && ! grep -qx -- "$owner" <<< "$(depends_of "$package")"; then
    fail "$command comes from $owner, which $package does not bring"
  fi
done

# --- 2. Each library the build links or the engine loads comes from a package of the run list,
# or one that such a package depends on, or one every Debian system has.
mapfile -t run_depends < <(depends_of "${run_list[@]}")
library_from_run_list() {
  local what="$1" path="$2" owner priority
  owner="$(owner_of "$path")"
  if [ -z "$owner" ]; then
    fail "$what ($path) is not installed by any package"
    return
  fi
  priority="$(dpkg-query -W -f='${Priority}' "$owner" 2> /dev/null || true)"
  if ! in_list "$owner" "${run_list[@]}" "${run_depends[@]}" && [ "$priority" != "required" ] \
     && [ "$priority" != "important" ]; then
    fail "$what comes from $owner, which the run list does not bring"
  fi
}
libdir=/usr/lib/x86_64-linux-gnu
mapfile -t modules < <(grep -rhoE 'pkg_check_modules\([A-Z0-9_]+ REQUIRED IMPORTED_TARGET( GLOBAL)? [^ )]+' \
                         "$root/cmake" "$root/src" --include=CMakeLists.txt --include='*.cmake' | awk '{print $NF}')
for module in "${modules[@]}"; do
  pc="$(pkg-config --variable=pcfiledir "$module" 2> /dev/null || true)/$module.pc"
  library_from_run_list "pkg-config module $module" "$pc"
done
# The libraries Debian's shaderc needs are linked by name.
mapfile -t named < <(sed -n '/target_link_libraries(moxtrell_shaderc/,/)/p' "$root/cmake/Dependencies.cmake" \
                       | tr ' ()' '\n\n\n' | grep -E '^[A-Za-z][A-Za-z0-9_-]*$' \
                       | grep -vx -e target_link_libraries -e moxtrell_shaderc -e INTERFACE)
for name in "${named[@]}"; do
  file="$(ls "$libdir/lib$name.so" "$libdir/lib$name.a" 2> /dev/null | head -n 1 || true)"
  library_from_run_list "library $name" "${file:-$libdir/lib$name.so}"
done
# Mesa's drivers are loaded at run time, never linked.
library_from_run_list "Mesa's GLX" "$libdir/libGLX_mesa.so.0"
library_from_run_list "Mesa's software renderer" "$libdir/dri/swrast_dri.so"
# What the engine and the unpacked V8 ask for by name (what those libraries load in turn comes
# with their packages). V8 itself is the install script's own step.
for binary in "$build_dir/moxtrell" "$root"/build/third_party/libnode/usr/lib/*/libnode.so.108; do
  [ -e "$binary" ] || continue
  mapfile -t wanted < <(objdump -p "$binary" | awk '$1 == "NEEDED" {print $2}')
  while read -r name path; do
    in_list "$name" "${wanted[@]}" || continue
    case "$path" in
      "not found") fail "$(basename "$binary") needs $name, which is not installed" ;;
      "$root"/*) ;;
      *)
        if [ "$(owner_of "$(readlink -f "$path")")" != "libnode108" ]; then
          library_from_run_list "$name for $(basename "$binary")" "$(readlink -f "$path")"
        fi
        ;;
    esac
  done < <(ldd "$binary" | awk '$2 == "=>" {print $1, ($3 == "not" ? "not found" : $3)}')
done
if [ ! -e "$build_dir/moxtrell" ]; then fail "no engine built in $build_dir"; fi
if grep -q '^Python3_EXECUTABLE:FILEPATH=' "$build_dir/CMakeCache.txt" \
   && ! grep -qx 'Python3_EXECUTABLE:FILEPATH=/usr/bin/python3' "$build_dir/CMakeCache.txt"; then
  fail "CMake took $(grep '^Python3_EXECUTABLE:' "$build_dir/CMakeCache.txt" | cut -d= -f2) rather than /usr/bin/python3"
fi

# --- 3. A PATH that holds only the commands of the named packages, of everything they depend
# on, and of Debian's essential, required and important packages: what a fresh machine has.
fresh_path() {
  local folder="$1"
  shift
  mkdir -p "$folder"
  {
    apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
      --no-breaks --no-replaces --no-enhances "$@" 2> /dev/null | grep -v '^ '
    dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" || $3 == "important" {print $1}'
  } | sort -u | while read -r package; do
    cat "/var/lib/dpkg/info/$package.list" "/var/lib/dpkg/info/$package:"*.list 2> /dev/null || true
  done | grep -E '^(/usr)?/s?bin/[^/]+$' | sed -E 's#^/(s?bin)/#/usr/\1/#' > "$folder.files"
  # A command counts when it is such a file or leads to one (the alternatives do).
  paste <(printf '%s\n' /usr/bin/* /usr/sbin/*) <(realpath -m -- /usr/bin/* /usr/sbin/*) \
    | awk -F '\t' 'NR == FNR {ours[$0] = 1; next} ours[$1] || ours[$2] {print $1}' "$folder.files" - \
    | xargs -r -d '\n' ln -sfn -t "$folder"
}
fresh_path "$scratch/fresh" "${test_list[@]}"
mapfile -t without < <(printf '%s\n' "${test_list[@]}" | grep -vx -e xauth -e python3)
fresh_path "$scratch/without" "${without[@]}"
for command in xauth python3; do
  if ! PATH="$scratch/fresh" command -v "$command" > /dev/null; then
    fail "$command is not on the fresh machine's PATH"
  fi
  if PATH="$scratch/without" command -v "$command" > /dev/null; then
    fail "$command comes with the other packages too: the check cannot tell whether the list needs it"
  fi
done
# The tests that call the outside tools: the walkthroughs (sox, ImageMagick, their own Xvfb,
# xwininfo, xdotool), the terrain files (ImageMagick), real key presses (xdotool) and the FBX
# fixtures (python3 from PATH), all under xvfb-run, which needs xauth.
headless='^(docs\.new_game|docs\.new_3d_scene|e2e\.terrain_files|e2e\.keyboard_keys|media\.FBXStructure\..*)$'
if ! (cd "$build_dir" && env -u DISPLAY PATH="$scratch/fresh" SDL_AUDIODRIVER=dummy \
        xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" -R "$headless" \
        > "$scratch/headless.log" 2>&1); then
  cat "$scratch/headless.log" >&2
  fail "the headless tests failed on the fresh machine's PATH"
else
  grep -E '^[0-9]+% tests passed' "$scratch/headless.log"
fi

# --- 4. install-deps.sh on a machine where xauth and python3 are not installed: as root it
# installs them, through sudo as a user who has it, and without sudo it says what to do. The
# package tools are stand-ins that hide those two and write down what they were asked.
copy="$scratch/copy"
mkdir -p "$copy/scripts" "$copy/build/third_party/libnode/usr/include/node" \
         "$copy/build/third_party/libnode/usr/lib/x86_64-linux-gnu" "$scratch/tools"
cp "$root/scripts/install-deps.sh" "$copy/scripts/"
# The unpacked V8 is in place: this part is about the packages.
touch "$copy/build/third_party/libnode/usr/include/node/v8.h" \
      "$copy/build/third_party/libnode/usr/lib/x86_64-linux-gnu/libnode.so.108"
chmod -R a+rwX "$copy"
cat > "$scratch/tools/dpkg-query" << 'EOF'
#!/bin/sh
/usr/bin/dpkg-query "$@" | grep -Ev '^(xauth|python3)(:[a-z0-9]+)? '
EOF
# Asked whether libnode-dev would install, apt says yes, as on a machine with no other Node.js.
cat > "$scratch/tools/apt-get" << EOF
#!/bin/sh
case " \$* " in
  *" -s "*) echo "Inst libnode-dev (18.20.4+dfsg-1~deb12u3 Debian:12 [amd64])" ;;
  *) echo "apt-get \$*" >> "$scratch/asked" ;;
esac
EOF
cat > "$scratch/tools/sudo" << EOF
#!/bin/sh
echo "sudo \$*" >> "$scratch/asked"
EOF
chmod 755 "$scratch/tools/"*
touch "$scratch/asked"
chmod 666 "$scratch/asked"
# Every stand-in but sudo, in front of the fresh machine's PATH.
mkdir -p "$scratch/no-sudo"
ln -s "$scratch/tools/dpkg-query" "$scratch/tools/apt-get" "$scratch/no-sudo/"

# try <who> <mode> <expected status> <expected line in what was asked, or "" for nothing>
try() {
  local who="$1" mode="$2" status="$3" expected="$4" got=0 path
  path="$scratch/no-sudo:$scratch/fresh"
  [ "$who" != "sudo" ] || path="$scratch/tools:$scratch/fresh"
  : > "$scratch/asked"
  rm -f "$copy/build/.deps-checked-"*
  local command=(env PATH="$path" bash "$copy/scripts/install-deps.sh" "$mode")
  if [ "$who" != "root" ]; then command=(runuser -u nobody -- "${command[@]}"); fi
  "${command[@]}" > "$scratch/said" 2>&1 || got=$?
  if [ "$got" != "$status" ]; then
    fail "install-deps.sh $mode as $who ended with $got: $(cat "$scratch/said")"
  elif [ -z "$expected" ] && [ -s "$scratch/asked" ]; then
    fail "install-deps.sh $mode as $who asked for: $(cat "$scratch/asked")"
  elif [ -n "$expected" ] && ! grep -qF -- "$expected" "$scratch/asked"; then
    fail "install-deps.sh $mode as $who did not ask for \"$expected\": $(cat "$scratch/asked")"
  fi
}
install_line="apt-get install -y -qq --no-install-recommends python3 xauth"
if [ "$(id -u)" -eq 0 ]; then
  try root test 0 "$install_line"
  try root run 0 ""
  try sudo test 0 "sudo env DEBIAN_FRONTEND=noninteractive $install_line"
  try nobody test 1 ""
  if ! grep -qF "su -c 'bash $copy/scripts/install-deps.sh test'" "$scratch/said"; then
    fail "without sudo install-deps.sh did not say what to do: $(cat "$scratch/said")"
  fi
  # Without an unpacked V8, where apt can install Debian's libnode-dev, it does.
  mv "$copy/build/third_party/libnode" "$copy/build/third_party/libnode.aside"
  try root run 0 "apt-get install -y -qq --no-install-recommends libnode-dev"
  if ! grep -qx "V8: installing the system libnode-dev" "$scratch/said"; then
    fail "install-deps.sh did not say it installs libnode-dev: $(cat "$scratch/said")"
  fi
else
  echo "check-deps: not root, so install-deps.sh was not tried as root and as other users"
fi

if [ "$failures" -gt 0 ]; then
  echo "check-deps: $failures problem(s)" >&2
  exit 1
fi
echo "check-deps: the install lists hold what the build, a run and the tests call"
