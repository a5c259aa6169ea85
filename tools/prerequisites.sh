# shellcheck shell=bash
# Sourced by the scripts that prepare a fresh Debian 12 machine (run as root).

# install_missing_packages PACKAGE...: installs, with apt-get, those not installed yet.
install_missing_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# require_commands COMMAND:PACKAGE...: stops at the first command not on PATH, naming the package
# that brings it, so that a missing command never turns into tests that do not run.
require_commands() {
  local entry
  for entry in "$@"; do
    if ! command -v "${entry%%:*}" >/dev/null; then
      echo "missing command ${entry%%:*}: install the Debian package ${entry#*:}" >&2
      exit 1
    fi
  done
}

# require_files FILE:PACKAGE...: stops at the first file that is not there, naming the package that
# brings it.
require_files() {
  local entry
  for entry in "$@"; do
    if [ ! -f "${entry%%:*}" ]; then
      echo "missing file ${entry%%:*}: install the Debian package ${entry#*:}" >&2
      exit 1
    fi
  done
}
