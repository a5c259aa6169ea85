# Sourced by the tests that install the Debian packages into this system (as root): finds the
# packages in the folder tools/make-debian-packages.sh wrote, then takes the system's one install
# slot, refusing a system that has any of them installed already. Sets names and debs, and
# purges the packages on exit, also when a step fails; a test adds its own clean-up through
# on_exit.
names=(libveneerkit1 libveneerkit-dev veneerkit-tools)
debs=()
for name in "${names[@]}"; do
  debs+=("$(ls "$1/${name}"_*.deb)")
done

[ "$(id -u)" = 0 ] || { echo "$(basename "$0") installs into the system: run it as root"; exit 1; }
# The system holds one installed copy: a second test run on this machine waits for the first.
exec 9>/run/lock/veneerkit-deb-package-test.lock
flock 9
# The machine must be left as it was, so an installed copy is never replaced.
for name in "${names[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null || true)
  if [ -n "$status" ] && [ "$status" != not-installed ]; then
    echo "$name is on this system already ($status); remove it before testing the packages"
    exit 1
  fi
done

exit_steps=()
on_exit() { exit_steps+=("$*"); }
purge_packages() {
  dpkg --purge "${names[@]}" >/dev/null || echo "could not remove ${names[*]}; remove them by hand"
  local step
  for step in "${exit_steps[@]}"; do eval "$step"; done
}
trap purge_packages EXIT
