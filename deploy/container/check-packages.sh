#!/usr/bin/env bash
# Proves the Containerfile's package list without a container runtime: a debootstrap of
# Debian 12 (minbase) gets exactly that list, then the built quillon-cli and quillon-engine in
# the Containerfile's places, and converts a few corpus files and a scanned page (OCR) there.
# Passes when the binaries link no library outside the list and every output equals the one
# the same binaries write on this machine, byte for byte.
#
# Usage: deploy/container/check-packages.sh [BIN_DIR]   (default build/bin; as root)
#   QUILLON_CORPUS_DIR  the corpus (default ../shared/corpus beside the repository; only read)
#   KEEP_OUTPUT=1       keep the chroot (about 300 MB)
# Needs debootstrap (installed when missing), poppler-utils (pdftoppm) and the network to
# Debian's archive. Exit status: 0 proven, 1 a check failed, 2 on a setup problem.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root_dir=$(cd "$here/../.." && pwd)
source "$root_dir/scripts/bookworm-chroot.sh"
bin=${1:-$root_dir/build/bin}
corpus=${QUILLON_CORPUS_DIR:-$root_dir/../shared/corpus}
DOCS=(text/pypdf-crazyones.pdf text/pdfjs-issue13201.pdf misc/qpdf-empty.pdf broken/pdfium-bug_325_a.pdf)

setup_error() {
  echo "check-packages.sh: $*" >&2
  exit 2
}
[ "$(id -u)" = 0 ] || setup_error "debootstrap and chroot need root"
[ -x "$bin/quillon-cli" ] && [ -x "$bin/quillon-engine" ] || setup_error "no quillon-cli and quillon-engine in $bin"
[ -d "$corpus" ] || setup_error "no corpus at $corpus (set QUILLON_CORPUS_DIR)"
command -v pdftoppm >/dev/null || setup_error "pdftoppm is missing (apt-get install poppler-utils)"
if ! command -v debootstrap >/dev/null; then
  apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
fi

# The words of the Containerfile's apt-get install line, after its options.
read -r -a packages < <(sed -n '/apt-get install/,/&&/p' "$here/Containerfile" |
  grep -v 'apt-get install' | sed 's/&&.*//; s/\\//g' | tr '\n' ' ') || true
[ ${#packages[@]} -gt 0 ] || setup_error "no package list in the Containerfile"

chroot_dir=$(mktemp -d)
cleanup() {
  umount "$chroot_dir/proc" 2>/dev/null || true
  if [ "${KEEP_OUTPUT:-0}" = 1 ]; then echo "kept $chroot_dir"; else rm -rf "$chroot_dir"; fi
}
trap cleanup EXIT

bookworm_chroot "$chroot_dir"
in_chroot() { chroot "$chroot_dir" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root "$@"; }

echo "installing ${packages[*]}"
in_chroot sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends ${packages[*]}" >"$chroot_dir/apt.log" 2>&1 ||
  { tail -n 20 "$chroot_dir/apt.log" >&2; setup_error "apt-get install failed in the chroot"; }
mkdir -p "$chroot_dir/usr/local/libexec/quillon" "$chroot_dir/data/in"
cp "$bin/quillon-cli" "$bin/quillon-engine" "$chroot_dir/usr/local/libexec/quillon/"
ln -s ../libexec/quillon/quillon-cli "$chroot_dir/usr/local/bin/quillon-cli"

for doc in "${DOCS[@]}"; do cp "$corpus/$doc" "$chroot_dir/data/in/"; done
# A scan: the first page of a text document as a grey image at 200 dpi, in a PDF of its own.
pdftoppm -r 200 -gray -f 1 -l 1 "$corpus/${DOCS[0]}" "$chroot_dir/page"
python3 - "$chroot_dir"/page*.pgm "$chroot_dir/data/in/scan.pdf" <<'EOF'
import sys, zlib
data = open(sys.argv[1], "rb").read().split(maxsplit=4)
width, height, pixels = int(data[1]), int(data[2]), zlib.compress(data[4])
w, h = width * 72 / 200, height * 72 / 200
draw = f"q {w:.2f} 0 0 {h:.2f} 0 0 cm /Im0 Do Q".encode()
objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {w:.2f} {h:.2f}] "
    f"/Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>".encode(),
    f"<< /Type /XObject /Subtype /Image /Width {width} /Height {height} /ColorSpace /DeviceGray "
    f"/BitsPerComponent 8 /Filter /FlateDecode /Length {len(pixels)} >>\nstream\n".encode() + pixels + b"\nendstream",
    f"<< /Length {len(draw)} >>\nstream\n".encode() + draw + b"\nendstream",
]
pdf, offsets = bytearray(b"%PDF-1.4\n"), []
for number, body in enumerate(objects, 1):
    offsets.append(len(pdf))
    pdf += f"{number} 0 obj\n".encode() + body + b"\nendobj\n"
xref = len(pdf)
pdf += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
pdf += b"".join(f"{offset:010d} 00000 n \n".encode() for offset in offsets)
pdf += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
open(sys.argv[2], "wb").write(pdf)
EOF

failures=0
check() { # what command...
  local what=$1
  shift
  if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
# dpkg knows a library under one of its names: merged /usr gives each two.
owner_of() { # library
  local real
  real=$(in_chroot readlink -f "$1")
  in_chroot dpkg -S "$1" 2>/dev/null || in_chroot dpkg -S "$real" 2>/dev/null ||
    in_chroot dpkg -S "${real#/usr}" 2>/dev/null
}
# Every library the binaries name, found in the chroot and owned by a listed package.
outside_list() {
  local binary library owner
  for binary in quillon-cli quillon-engine; do
    in_chroot ldd "/usr/local/libexec/quillon/$binary" | grep 'not found' && return 1
    for library in $(in_chroot ldd "/usr/local/libexec/quillon/$binary" | awk '$3 ~ /^\// {print $3}'); do
      readelf -d "$bin/$binary" | grep -q "NEEDED.*\[$(basename "$library")\]" || continue
      owner=$(owner_of "$library" | cut -d: -f1)
      [[ " ${packages[*]} " == *" $owner "* ]] || { echo "$binary: $library from $owner"; return 1; }
    done
  done
}
check "every library the binaries link comes from the list" outside_list
in_chroot quillon-cli --quiet --ocr --mkdir --output-dir /data/out /data/in >"$chroot_dir/cli.log" 2>&1 || true
"$bin/quillon-cli" --quiet --ocr --mkdir --output-dir "$chroot_dir/host" "$chroot_dir/data/in" >/dev/null 2>&1 || true
check "the outputs in the chroot are this machine's, byte for byte" diff -r "$chroot_dir/host" "$chroot_dir/data/out"
check "the scanned page was read by OCR" grep -q "crazy ones" "$chroot_dir/data/out/scan.txt"
check "text documents converted" test -s "$chroot_dir/data/out/pypdf-crazyones.txt"
sed 's/^/      /' "$chroot_dir/cli.log"
[ "$failures" = 0 ] || exit 1
echo "the package list is complete: ${packages[*]}"
