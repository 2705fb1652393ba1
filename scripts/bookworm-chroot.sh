# Sourced: bookworm_chroot DIR makes DIR a Debian 12 (minbase) system by debootstrap, with the
# suites of the debian:bookworm image (security updates included), the host's name servers and
# /proc mounted (programs find themselves through /proc/self/exe). The caller unmounts DIR/proc
# and defines setup_error MESSAGE, called when debootstrap fails.
bookworm_chroot() {
  local dir=$1
  echo "debootstrap of bookworm (minbase) into $dir"
  debootstrap --variant=minbase bookworm "$dir" >"$dir.log" 2>&1 ||
    { tail -n 20 "$dir.log" >&2; setup_error "debootstrap failed"; }
  rm -f "$dir.log"
  rm -f "$dir/etc/apt/sources.list"
  cat >"$dir/etc/apt/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  mount -t proc proc "$dir/proc"
}
