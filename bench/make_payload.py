#!/usr/bin/env python3
"""Makes the benchmark's payload: files with the shape of the real product, and their manifest.

    bench/make_payload.py OUT_DIR [--scale N]

OUT_DIR receives the payload folder (cwp.exe, Licence.txt, the templates and the snippets under
the same accented nested names as resources/payload) and OUT_DIR/payload.manifest, a manifest of
the same format as resources/payload/payload.manifest, with the same record names and dates.

The word processor record is about 3.3 MB of real x86 code, which deflates about as well as the
real program's: the code sections of the GCC runtime DLLs that the build's own MinGW-w64 packages
install, for both widths, with the tables that go with code (unwind data, constant tables). The
templates are RTF documents of a few dozen kilobytes, the snippets short RTF or text files, the
images small PNG files whose pixels, like a real picture's compressed data, do not compress.
About 4.1 MB in all.

--scale N makes a payload N times larger: cwp.exe N times longer (its code repeated: the repeats
lie far beyond what zlib can refer back to, so it deflates as well as one copy) and each template
and snippet N times over (copies 2..N beside the original, named "<name> <k>").

The same inputs give the same bytes: everything follows from the record names, the scale, the
licence file and the DLLs; no clock and no random source is read.
"""
import argparse
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_MANIFEST = os.path.join(ROOT, "resources", "payload", "payload.manifest")
LICENCE = os.path.join(ROOT, "resources", "payload", "Licence.txt")

CWP_SIZE = 3_300_352  # about 3.3 MB, a whole number of 512-byte file sectors
MAX_NAME_BYTES = 73   # the longest record name the manifest format promises

GCC64 = "/usr/lib/gcc/x86_64-w64-mingw32/12-posix"
GCC32 = "/usr/lib/gcc/i686-w64-mingw32/12-posix"
# (DLL, section) in the order they go into cwp.exe. The DLLs come with g++-mingw-w64-x86-64-posix
# and g++-mingw-w64-i686-posix (the GCC runtime) and mingw-w64-*-dev (winpthread), which the
# build installs. Code alone deflates about 2.5:1; the unwind and constant tables bring the whole
# near the 2:1 of the real program.
CODE_PIECES = [
    (f"{GCC64}/libstdc++-6.dll", ".text"),
    (f"{GCC64}/libstdc++-6.dll", ".pdata"),
    (f"{GCC64}/libgomp-1.dll", ".text"),
    (f"{GCC64}/libgcc_s_seh-1.dll", ".text"),
    ("/usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll", ".text"),
    (f"{GCC64}/libobjc-4.dll", ".text"),
    (f"{GCC64}/libquadmath-0.dll", ".rdata"),
    (f"{GCC64}/libgfortran-5.dll", ".pdata"),
    (f"{GCC32}/libgomp-1.dll", ".text"),
    (f"{GCC32}/libgcc_s_dw2-1.dll", ".text"),
    ("/usr/i686-w64-mingw32/lib/libwinpthread-1.dll", ".text"),
    (f"{GCC32}/libobjc-4.dll", ".text"),
    (f"{GCC32}/libquadmath-0.dll", ".rdata"),
    (f"{GCC32}/libstdc++-6.dll", ".text"),
]


class Xorshift:
    """A small pseudo-random sequence of our own, so that the bytes never depend on Python's."""

    def __init__(self, seed_text):
        self.state = zlib.crc32(seed_text.encode("utf-8")) * 2654435761 % 2**64 or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFFFFFFFFFF
        x ^= x >> 7
        x ^= (x << 17) & 0xFFFFFFFFFFFFFFFF
        self.state = x
        return x

    def below(self, n):
        return self.next() % n

    def between(self, low, high):
        return low + self.below(high - low + 1)

    def pick(self, items):
        return items[self.below(len(items))]

    def bytes(self, count):
        out = bytearray()
        while len(out) < count:
            out += self.next().to_bytes(8, "little")
        return bytes(out[:count])


def pe_section(path, wanted):
    """The raw bytes of one section of a PE file."""
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    count = struct.unpack_from("<H", data, header + 6)[0]
    optional = struct.unpack_from("<H", data, header + 20)[0]
    entry = header + 24 + optional
    for _ in range(count):
        name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
        virtual_size, _, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
        if name == wanted:
            return data[raw_offset:raw_offset + min(virtual_size, raw_size)]
        entry += 40
    sys.exit(f"make_payload: {path} has no section {wanted}")


def word_processor(scale):
    """cwp.exe: the code pieces in order, cut to CWP_SIZE, repeated `scale` times."""
    code = bytearray()
    for path, section in CODE_PIECES:
        if not os.path.isfile(path):
            sys.exit(f"make_payload: {path} is missing (the MinGW-w64 packages of the build install it)")
        code += pe_section(path, section)
        if len(code) >= CWP_SIZE:
            break
    if len(code) < CWP_SIZE:
        sys.exit("make_payload: the DLLs hold less code than cwp.exe needs")
    return bytes(code[:CWP_SIZE]) * scale


WORDS = (
    "le la les un une des du de et à au aux en dans pour par sur avec sans sous entre vers chez "
    "nous vous ils elles votre notre leur ce cette ces qui que dont où mais ou donc car ni "
    "lettre courrier monsieur madame société contrat facture paiement échéance délai montant "
    "référence objet date signature adresse client fournisseur commande livraison devis tarif "
    "réunion compte rendu ordre jour séance participants décision projet équipe service "
    "direction bureau document modèle texte page paragraphe titre chapitre tableau colonne "
    "ligne total remise taxe conditions générales vente propriété réserve pénalités retard "
    "rétractation données personnelles protection confidentialité juridiction tribunal "
    "été reçu envoyé transmis vérifié accepté refusé prévu convenu indiqué mentionné "
    "veuillez agréer expression sentiments distingués salutations respectueuses cordialement "
    "remercions attente réponse prochaine rapidement possible nécessaire important urgent "
    "semaine mois année lundi mardi mercredi jeudi vendredi janvier février mars avril mai "
    "juin juillet août septembre octobre novembre décembre premier deuxième dernier nouveau "
    "français européen numéro téléphone courriel site internet poste ville code pays"
).split()


def sentence(rng):
    words = [rng.pick(WORDS) for _ in range(rng.between(6, 18))]
    words[0] = words[0].capitalize()
    return " ".join(words) + rng.pick([".", ".", ".", " ;", " :", " !"])


def rtf_text(text):
    """Text in RTF: Windows-1252 bytes, non-ASCII letters as \\'xx escapes."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch in "\\{}":
            out.append("\\" + ch)
        elif code < 128:
            out.append(ch)
        else:
            out.append("\\'%02x" % ch.encode("cp1252")[0])
    return "".join(out)


def rtf_document(rng, title, size):
    head = (
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036"
        "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue128;\\red64\\green64\\blue64;}\r\n"
        "\\viewkind4\\uc1\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417\r\n"
        "\\pard\\sb240\\sa120\\cf1\\b\\f1\\fs32 " + rtf_text(title) + "\\b0\\cf0\\par\r\n"
    )
    body = []
    length = len(head)
    while length < size - 8:
        style = rng.pick(["\\pard\\sa120\\f0\\fs24 ", "\\pard\\sa120\\qj\\f0\\fs24 ", "\\pard\\li567\\sa60\\f0\\fs22 "])
        paragraph = style + rtf_text(" ".join(sentence(rng) for _ in range(rng.between(2, 6)))) + "\\par\r\n"
        body.append(paragraph)
        length += len(paragraph)
    text = (head + "".join(body))[: size - 3] + "}\r\n"
    return text.encode("ascii")


def plain_text(rng, title, size):
    lines = [title, "=" * len(title), ""]
    while sum(len(line.encode("utf-8")) + 2 for line in lines) < size:
        lines.append(sentence(rng))
    return ("\r\n".join(lines).encode("utf-8"))[:size]


def png_image(rng, size):
    """A PNG file of about `size` bytes: RGBA pixels of noise, kept in stored deflate blocks so
    that the file is the same whatever zlib is installed."""
    width = 32
    height = max(4, size // (width * 4 + 1))
    raw = b"".join(b"\0" + rng.bytes(width * 4) for _ in range(height))
    stream = bytearray(b"\x78\x01")
    for start in range(0, len(raw), 65535):
        block = raw[start:start + 65535]
        last = 1 if start + 65535 >= len(raw) else 0
        stream += bytes([last]) + struct.pack("<HH", len(block), len(block) ^ 0xFFFF) + block
    stream += struct.pack(">I", zlib.adler32(raw))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", bytes(stream)) + chunk(b"IEND", b""))


def record_content(name):
    """The bytes of a template or snippet record, from its name alone."""
    rng = Xorshift(name)
    leaf = name.rsplit("\\", 1)[-1]
    title = leaf.rsplit(".", 1)[0]
    extension = leaf.rsplit(".", 1)[-1].lower()
    if extension == "png":
        return png_image(rng, rng.between(1500, 5000))
    if name.startswith("Modèles de document\\"):
        return rtf_document(rng, title, rng.between(11_000, 27_000))
    if extension == "rtf":
        return rtf_document(rng, title, rng.between(2_000, 9_000))
    return plain_text(rng, title, rng.between(1_500, 7_000))


def copy_name(name, k):
    """The name of copy k of a record: "<stem> <k>.<ext>" in the same folder, the stem shortened
    when the name would pass MAX_NAME_BYTES."""
    folder, leaf = name.rsplit("\\", 1)
    stem, extension = leaf.rsplit(".", 1)
    suffix = f" {k}.{extension}"
    while len(f"{folder}\\{stem}{suffix}".encode("utf-8")) > MAX_NAME_BYTES:
        stem = stem[:-1].rstrip()
    return f"{folder}\\{stem}{suffix}"


def read_manifest(path):
    records = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            name, _source, stamp = line.split("\t")
            records.append((name, stamp))
    return records


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


MANIFEST_HEADER = """\
# Payload manifest of the benchmark's synthetic payload, scale {scale}, made by bench/make_payload.py.
# One line per record, in container order; columns separated by a single TAB:
#   1. record name: path relative to the destination folder, "\\" separators, UTF-8;
#   2. source file: path relative to this folder, "/" separators;
#   3. last-write time, local time, YYYY-MM-DD HH:MM:SS, on an even second.

"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out_dir")
    parser.add_argument("--scale", type=int, default=1)
    args = parser.parse_args()
    if args.scale < 1:
        sys.exit("make_payload: --scale must be 1 or more")

    records = []  # (name, stamp, bytes)
    for name, stamp in read_manifest(SOURCE_MANIFEST):
        if name == "cwp.exe":
            records.append((name, stamp, word_processor(args.scale)))
        elif name == "Licence.txt":
            with open(LICENCE, "rb") as f:
                records.append((name, stamp, f.read()))
        else:
            records.append((name, stamp, record_content(name)))
            for k in range(2, args.scale + 1):
                copy = copy_name(name, k)
                records.append((copy, stamp, record_content(copy)))
    names = [name for name, _, _ in records]
    if len(set(n.lower() for n in names)) != len(names):
        sys.exit("make_payload: two records would have the same name")

    out = os.path.abspath(args.out_dir)
    lines = []
    for name, stamp, data in records:
        source = name.replace("\\", "/")
        write_file(os.path.join(out, source), data)
        lines.append(f"{name}\t{source}\t{stamp}\n")
    with open(os.path.join(out, "payload.manifest"), "w", encoding="utf-8", newline="\n") as f:
        f.write(MANIFEST_HEADER.format(scale=args.scale) + "".join(lines))

    total = sum(len(data) for _, _, data in records)
    cwp = records[0][2]
    ratio = CWP_SIZE / len(zlib.compress(cwp[:CWP_SIZE], 9))
    print(f"make_payload: {len(records)} files, {total / 1e6:.2f} MB in {out} "
          f"(cwp.exe {len(cwp) / 1e6:.2f} MB, deflates {ratio:.2f}:1)")


if __name__ == "__main__":
    main()
