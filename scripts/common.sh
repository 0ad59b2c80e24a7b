# SPDX-License-Identifier: MIT
# Shared helpers for the build and test scripts. Source it, do not run it.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs the packages of scripts/packages.txt that are missing: those listed
# before the first [section] line, and those of each section named:
# ensure_packages [SECTION...]
ensure_packages() {
  local wanted missing=() pkg
  wanted=$(awk -v sections=" $* " '
    /^[[:space:]]*(#|$)/ { next }
    /^\[.*\]$/ {
      in_section = 1
      take = index(sections, " " substr($0, 2, length($0) - 2) " ") > 0
      next
    }
    !in_section || take { print $1 }
  ' "$project_root/scripts/packages.txt")
  for pkg in $wanted; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing missing packages: ${missing[*]}"
  local apt=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${apt[@]}" && return 0
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive "${apt[@]}" && return 0
  fi
  echo "Cannot install the packages this build needs. Run as root:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
}

# Parallel jobs for building and testing: $JOBS, or every processor.
jobs() { echo "${JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# The build tree of a preset of CMakePresets.json: build/<preset>.
build_dir() { echo "$project_root/build/$1"; }

# Configures and builds the tree of one preset: configure_and_build PRESET.
# The configure output is shown, so that a missing dependency is seen.
configure_and_build() {
  local preset=$1
  (cd "$project_root" && cmake --preset "$preset" && cmake --build --preset "$preset" --parallel "$(jobs)")
}
