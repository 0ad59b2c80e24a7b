# SPDX-License-Identifier: MIT
# Shared steps of the runs of a program as its own process under Xvfb.
# Source it; it defines functions and sets nothing else.

# copy_bank SOURCE DEST: copies a bank read-only into DEST, makes it the
# current directory and records its checksums in bank_sums.
copy_bank() {
  cp "$1"/* "$2"/
  chmod a-w "$2"/*
  cd "$2"
  bank_sums=$(sha256sum -- * | sort)
}

# bank_unchanged: true when the current directory's files still have the
# checksums copy_bank recorded.
bank_unchanged() {
  [ "$bank_sums" = "$(sha256sum -- * | sort)" ]
}

# make_work: makes a scratch folder, sets work to it, and on exit stops
# Xvfb (once start_xvfb has set xvfb_pid) and removes the folder.
make_work() {
  work=$(mktemp -d)
  xvfb_pid=
  trap cleanup_work EXIT
}

cleanup_work() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

# start_xvfb: starts Xvfb on a display number nobody uses (Xvfb picks it and
# writes it to a pipe), sets xvfb_pid and exports DISPLAY.
start_xvfb() {
  local display_number
  exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r _ xvfb_pid <&3
  read -r display_number <&3 || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$display_number"
}

# require_atspi: exits 77 (skipped), saying why, unless Xvfb, a D-Bus session,
# the AT-SPI bus and its python client (the system's python3) are there;
# sets python to that interpreter.
require_atspi() {
  command -v Xvfb >/dev/null || skip_test "no Xvfb"
  command -v dbus-run-session >/dev/null || skip_test "no dbus-run-session"
  command -v dbus-send >/dev/null || skip_test "no dbus-send"
  [ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || skip_test "no AT-SPI bus (at-spi2-core)"
  python=/usr/bin/python3
  [ -x "$python" ] || skip_test "no $python"
  "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    skip_test "no AT-SPI python client (gir1.2-atspi-2.0, python3-gi)"
}

# skip_test REASON: ends the run as skipped (77).
skip_test() {
  echo "skipped: $*" >&2
  exit 77
}
