#!/usr/bin/env bash
# Writes the small seed files of the zip and content-archive fuzz targets:
# tools/make_archive_seeds.sh PATH_TO_kca_pack
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
pack="$1"
zips="$top/fuzz/corpus/zip_archive_fuzz"
kcas="$top/fuzz/corpus/kca_archive_fuzz"
mkdir -p "$zips" "$kcas"
python3 - "$zips" <<'PY'
import sys, zipfile, io
out = sys.argv[1]
def write(name, entries, compression):
    with zipfile.ZipFile(f"{out}/{name}", "w", compression) as z:
        for n, d in entries:
            z.writestr(zipfile.ZipInfo(n), d, compress_type=compression)
write("stored.zip", [("a.txt", b"hello"), ("dir/b.txt", b"world")], zipfile.ZIP_STORED)
write("deflated.zip", [("x.xml", b"<a><b/></a>" * 4)], zipfile.ZIP_DEFLATED)
# written to a stream that cannot seek: the sizes go into a data descriptor
class Unseekable(io.RawIOBase):
    def __init__(self): self.data = bytearray()
    def writable(self): return True
    def write(self, b): self.data += b; return len(b)
sink = Unseekable()
with zipfile.ZipFile(sink, "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("streamed.txt", "w") as f:
        f.write(b"streamed " * 3)
open(f"{out}/descriptor.zip", "wb").write(bytes(sink.data))
PY
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/a/scenes" "$work/b"
printf '<Scene/>' >"$work/a/scenes/Main.kscn"
printf 'abc' >"$work/a/x.txt"
printf 'plain' >"$work/b/Plain.txt"
KORVIX_ASSETS_KEY=seed "$pack" "$work/a" "$kcas/keyed.kca" >/dev/null
env -u KORVIX_ASSETS_KEY "$pack" "$work/b" "$kcas/plain.kca" >/dev/null
