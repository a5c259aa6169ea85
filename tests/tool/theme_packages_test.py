#!/usr/bin/env python3
"""new, pack, install and remove, with the tool run as a child process (under Wine on Windows).

Groups, one a test:
  commands     new, pack, install and remove on a skins folder of their own
  interop      archives made by zip, bsdtar and Python's zipfile install; ours list, test and
               extract with each of them and give the theme back byte for byte
  hostile      one hostile archive per install rule, each refused with its message, the skins
               folder as it was and nothing left beside it
  links        links in and to themes, a skins folder on another file system, names that are
               not UTF-8: nothing acted on through a link, nothing outside a theme packed
  interrupted  install killed with SIGKILL at random points, 50 times: the skins folder holds the
               old theme or the new one whole, never a part
  concurrent   installs of one display name while the install lock is held: each waits, then one
               installs and the other finds it installed already; a link or FIFO at the lock file
"""

import argparse
import hashlib
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

FAILURES = []
# Where install takes its lock, in the skins folder's parent.
LOCK_NAME = ".veneerkit.lock"


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message, flush=True)
    return condition


class Tool:
    def __init__(self, args, skins):
        self.command = ([args.emulator] if args.emulator else []) + [args.tool]
        self.prefix = args.path_prefix
        self.skins = skins

    def path(self, path):
        return self.prefix + path

    def arguments(self, *arguments):
        return self.command + ["--skins", self.path(self.skins)] + list(arguments)

    def run(self, *arguments):
        done = subprocess.run(self.arguments(*arguments), capture_output=True, timeout=600)
        return done.returncode, done.stdout.decode("utf-8", "replace"), \
            done.stderr.decode("utf-8", "replace")


def snapshot(folder):
    """Every entry below folder: its type, and a file's bytes by hash."""
    found = {}
    for root, folders, files in os.walk(folder):
        for name in folders:
            found[os.path.relpath(os.path.join(root, name), folder)] = "folder"
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                found[os.path.relpath(path, folder)] = hashlib.sha256(file.read()).hexdigest()
    return found


def make_theme(folder, name, description, files=0, seed=1, version=None):
    """A theme that lints clean: the example modules' files and optional random images."""
    os.makedirs(os.path.join(folder, name, "common", "images"))
    with open(os.path.join(folder, name, "common", "skin.ini"), "w", newline="\n") as file:
        file.write("[Skin]\nDescription=%s\nAuthor=Tests\n%s\n[Colors]\nText=#202020\n"
                   "\n[Window]\nLogo=images\\logo.png\n" %
                   (description, "Version=%s\n" % version if version else ""))
    shutil.copy(os.path.join(ARGS.examples, "ocean", "common", "images", "logo.png"),
                os.path.join(folder, name, "common", "images", "logo.png"))
    shutil.copytree(os.path.join(ARGS.examples, "ocean", "main"), os.path.join(folder, name, "main"))
    generator = random.Random(seed)
    for index in range(files):
        path = os.path.join(folder, name, "main", "images", "many", "%04d.png" % index)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(bytes(generator.getrandbits(8) for _ in range(2048)))
    return os.path.join(folder, name)


def fresh_skins(work):
    skins = os.path.join(work, "skins")
    if os.path.exists(skins):
        shutil.rmtree(skins)
    shutil.copytree(ARGS.examples, skins)
    return skins


# --- commands -----------------------------------------------------------------------------------

def test_commands(work):
    skins = fresh_skins(work)
    tool = Tool(ARGS, skins)
    status, out, err = tool.run("new", "Night Shift")
    check(status == 0 and re.search(r"^created Night Shift\t.*night-shift", out, re.M),
          "new from the template: %d %s %s" % (status, out, err))
    check("lint: 0 finding(s)" in out, "the new theme lints clean: " + out)
    check(re.search(r"^lint: 0 finding\(s\); checked against .*theme-schema\.json$", out, re.M),
          "new says which schema it checked against: " + out)
    status, out, _ = tool.run("lint", "Night Shift")
    check(status == 0 and "0 finding(s)" in out, "lint of the new theme: " + out)
    with open(os.path.join(skins, "night-shift", "common", "skin.ini"), encoding="utf-8") as file:
        common = file.read()
    for section in ("[Skin]", "[Colors]", "[Fonts]", "[Window]"):
        check(section in common, "the template's common file has " + section)
    check("Description=Night Shift\n" in common, "the template's Description is the name")
    for module, sections in (("main", ("[MainWindow]", "[Toolbar]", "[Button]")),
                             ("editor", ("[Editor]", "[Caret]"))):
        with open(os.path.join(skins, "night-shift", module, "skin.ini"), encoding="utf-8") as file:
            text = file.read()
        for section in sections:
            check(section in text, "the template's %s file has %s" % (module, section))
        check(";" in text, "the template's %s file is commented" % module)
    before = snapshot(skins)
    for arguments, pattern in ((("new", "Night Shift"), "is installed already"),
                               (("new", "Night-Shift"), "exists already"),
                               (("new", "Ocean"), "is installed already")):
        status, _, err = tool.run(*arguments)
        check(status == 1 and pattern in err, "new %s refuses: %s" % (arguments[1], err))
    for name, pattern in (("", "empty"), (" Padded", "space"), ("semi;colon", "comment")):
        status, out, err = tool.run("new", name)
        check(status == 2 and pattern in err,
              "new %r refuses: status %d, out %r, err %r" % (name, status, out, err))
    check(snapshot(skins) == before, "refused new commands change nothing")

    status, out, err = tool.run("new", "Ocean Copy", "--from", "Ocean")
    check(status == 0, "new --from: " + err)
    copied = snapshot(os.path.join(skins, "ocean-copy"))
    original = snapshot(os.path.join(skins, "ocean"))
    check(sorted(copied) == sorted(original), "new --from copies every file of the theme")
    with open(os.path.join(skins, "ocean-copy", "common", "skin.ini"), encoding="utf-8") as file:
        text = file.read()
    check("Description=Ocean Copy\n" in text and "Notes=Calm blues" in text,
          "new --from sets the Description and keeps the rest: " + text)

    # pack: reproducible, whatever the files' times; lint first; only theme files.
    first = os.path.join(work, "first.vktheme")
    second = os.path.join(work, "second.vktheme")
    status, out, err = tool.run("pack", "Ocean Copy", "-o", tool.path(first))
    check(status == 0 and "wrote" in out, "pack: %s %s" % (out, err))
    check(re.search(r"^lint: checked against .*theme-schema\.json$", out, re.M),
          "pack says which schema it checked against: " + out)
    for root, _, files in os.walk(os.path.join(skins, "ocean-copy")):
        for name in files:
            os.utime(os.path.join(root, name), (1234567890, 1234567890))
    os.chmod(os.path.join(skins, "ocean-copy", "main", "skin.ini"), 0o600)
    tool.run("pack", "ocean-copy", "-o", tool.path(second))
    with open(first, "rb") as a, open(second, "rb") as b:
        check(a.read() == b.read(), "the same theme packs to the same bytes")
    with zipfile.ZipFile(first) as archive:
        names = archive.namelist()
        check(names == sorted(names), "entries are sorted: %s" % names)
        check(all(n.startswith("ocean-copy/") for n in names), "one top folder: %s" % names)
        check(all(i.date_time == (1980, 1, 1, 0, 0, 0) and i.external_attr >> 16 == 0o100644
                  and i.compress_type == zipfile.ZIP_DEFLATED for i in archive.infolist()),
              "fixed times and attributes, deflated")

    extras = os.path.join(skins, "ocean-copy")
    for name, data in (("LICENSE", b"free\n"), ("main/images/notes.txt", b"n\n"),
                       ("design.psd", b"x"), (".hidden.png", b"x"), ("main/extra.ini", b"x"),
                       ("main/images/skin.ini", b"[x]\n")):
        with open(os.path.join(extras, name), "wb") as file:
            file.write(data)
    left_out = ["design.psd", ".hidden.png", "main/extra.ini", "main/images/skin.ini"]
    # Wine shows a POSIX link to a Windows program as the file it leads to: known by its real path.
    os.symlink("../ocean/common/images/logo.png", os.path.join(extras, "linked.png"))
    left_out.append("linked.png")
    status, out, err = tool.run("pack", "Ocean Copy", "-o", tool.path(second))
    for name in left_out:
        check(re.search(r"^left out %s\t" % re.escape(name), out, re.M), "pack says it left out "
              + name + ": " + out)
    with zipfile.ZipFile(second) as archive:
        names = archive.namelist()
        check("ocean-copy/LICENSE" in names and "ocean-copy/main/images/notes.txt" in names,
              "a licence and text are packed: %s" % names)
        check(not any(n.endswith((".psd", "extra.ini", "linked.png", ".hidden.png")) for n in names),
              "nothing left out is packed: %s" % names)
    # Under Wine a link cannot be deleted without its target, so remove would refuse (see links).
    os.remove(os.path.join(extras, "linked.png"))

    with open(os.path.join(skins, "ocean-copy", "main", "skin.ini"), "a") as file:
        file.write("\n[Broken]\nColor=#12345G\n")
    refused = os.path.join(work, "refused.vktheme")
    status, out, err = tool.run("pack", "Ocean Copy", "-o", tool.path(refused))
    check(status == 1 and re.search(r"error: .*\[bad-colour\]", out) and "not packed" in out
          and "--force" in out and not os.path.exists(refused),
          "pack refuses a theme with lint errors: %s %s" % (out, err))
    status, out, err = tool.run("pack", "Ocean Copy", "-o", tool.path(refused), "--force")
    check(status == 0 and "[bad-colour]" in out and "wrote" in out and os.path.exists(refused),
          "pack --force packs it: %s %s" % (out, err))

    # install, replace, remove.
    status, out, err = tool.run("install", tool.path(first))
    check(status == 1 and "is installed already" in err and "--replace" in err,
          "install refuses a display name installed already: " + err)
    status, out, err = tool.run("remove", "Ocean Copy")
    check(status == 0 and out.startswith("removed Ocean Copy"), "remove: %s %s" % (out, err))
    check(not os.path.exists(os.path.join(skins, "ocean-copy")), "remove deletes the folder")
    status, out, err = tool.run("install", tool.path(first))
    check(status == 0 and out.startswith("installed Ocean Copy") and "lint: 0 finding" in out,
          "install: %s %s" % (out, err))
    check(snapshot(os.path.join(skins, "ocean-copy")) == copied, "install gives the theme back")
    check(re.search(r"^lint: 0 finding\(s\); checked against .*theme-schema\.json$", out, re.M),
          "install says which schema it checked against: " + out)
    status, out, err = tool.run("install", tool.path(refused), "--replace")
    check(status == 0 and out.startswith("replaced Ocean Copy") and "bad-colour" in out,
          "install --replace swaps the theme in and prints its lint: %s %s" % (out, err))
    status, out, _ = tool.run("themes")
    check(out.count("Ocean Copy") == 1, "one theme of the name after a replace: " + out)
    shutil.move(os.path.join(skins, "ocean-copy"), os.path.join(skins, "moved"))
    status, out, err = tool.run("install", tool.path(first), "--replace")
    check(status == 0 and not os.path.exists(os.path.join(skins, "moved")),
          "a replace under another folder name removes the old folder: %s %s" % (out, err))
    os.makedirs(os.path.join(skins, "taken"))
    taken = os.path.join(work, "taken.vktheme")
    make_theme(os.path.join(work, "source"), "taken", "Taken")
    Tool(ARGS, os.path.join(work, "source")).run("pack", "Taken", "-o", tool.path(taken))
    status, _, err = tool.run("install", tool.path(taken), "--replace")
    check(status == 1 and "exists already" in err, "install never writes over a folder: " + err)
    # Names beyond ASCII, on the way through new, pack, remove and install.
    status, out, err = tool.run("new", "Déjà Vu")
    unicode_folder = os.path.join(skins, "déjà-vu")
    check(status == 0 and os.path.isdir(unicode_folder), "new Déjà Vu: %s %s" % (out, err))
    with open(os.path.join(unicode_folder, "common", "skin.ini"), "rb") as file:
        check(file.read().startswith(b"\xef\xbb\xbf"), "a name beyond ASCII gets the UTF-8 mark")
    made = snapshot(unicode_folder)
    unicode_package = os.path.join(work, "déjà.vktheme")
    status, out, err = tool.run("pack", "Déjà Vu", "-o", tool.path(unicode_package))
    check(status == 0, "pack Déjà Vu: %s %s" % (out, err))
    with zipfile.ZipFile(unicode_package) as archive:
        check(archive.namelist()[0].startswith("déjà-vu/"), "the name is UTF-8 in the package")
    tool.run("remove", "Déjà Vu")
    status, out, err = tool.run("install", tool.path(unicode_package))
    check(status == 0 and out.startswith("installed Déjà Vu") and snapshot(unicode_folder) == made,
          "install Déjà Vu: %s %s" % (out, err))
    status, _, err = tool.run("remove", "Nothing")
    check(status == 2 and "no theme" in err, "remove of an unknown theme: " + err)
    check(not [n for n in os.listdir(work) if n.startswith(".veneerkit-")],
          "nothing is left beside the skins folder")


# --- interop ------------------------------------------------------------------------------------

def peer_archives(work, source, name):
    """Archives of the theme folder source/name made by each peer."""
    made = {label: os.path.join(work, label + ".zip") for label in ("zip", "zip-stream", "bsdtar")}
    subprocess.run(["zip", "-q", "-r", "-X", made["zip"], name], cwd=source, check=True)
    # Written to a pipe: data descriptors, and ZIP64 extra fields, as zip cannot seek back.
    with open(made["zip-stream"], "wb") as out:
        subprocess.run(["zip", "-q", "-r", "-", name], cwd=source, check=True, stdout=out)
    subprocess.run(["bsdtar", "--format", "zip", "-cf", made["bsdtar"], name], cwd=source,
                   check=True)
    for label, zip64 in (("zipfile", False), ("zipfile-zip64", True)):
        path = os.path.join(work, label + ".zip")
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
            for root, _, files in os.walk(os.path.join(source, name)):
                for file in sorted(files):
                    full = os.path.join(root, file)
                    with open(full, "rb") as src, archive.open(
                            os.path.relpath(full, source), "w", force_zip64=zip64) as dst:
                        dst.write(src.read())
        made[label] = path
    return made


def test_interop(work):
    source = os.path.join(work, "source")
    theme = make_theme(source, "harbour", "Harbour", files=3)
    skins = fresh_skins(work)
    tool = Tool(ARGS, skins)
    for label, archive in peer_archives(work, source, "harbour").items():
        status, out, err = tool.run("install", tool.path(archive))
        check(status == 0 and snapshot(os.path.join(skins, "harbour")) == snapshot(theme),
              "an archive by %s installs the theme byte for byte: %s %s" % (label, out, err))
        tool.run("remove", "Harbour")

    # ZIP64 throughout: end record, sizes and offsets; no peer here writes the end record for a
    # theme this small.
    zip64 = os.path.join(work, "zip64-records.zip")
    entries = []
    for root, _, files in os.walk(theme):
        for file in sorted(files):
            with open(os.path.join(root, file), "rb") as data:
                entries.append(Entry(os.path.relpath(os.path.join(root, file), source), data.read()))
    with open(zip64, "wb") as file:
        file.write(build_zip(entries, zip64=True))
    done = subprocess.run(["unzip", "-tq", zip64], capture_output=True, text=True)
    check(done.returncode == 0, "unzip takes the test's ZIP64 archive: " + done.stdout)
    status, out, err = tool.run("install", tool.path(zip64))
    check(status == 0 and snapshot(os.path.join(skins, "harbour")) == snapshot(theme),
          "an archive with ZIP64 records throughout installs: %s %s" % (out, err))
    tool.run("remove", "Harbour")

    ours = os.path.join(work, "ours.vktheme")
    status, _, err = Tool(ARGS, source).run("pack", "Harbour", "-o", tool.path(ours))
    check(status == 0, "pack: " + err)
    for label, command, expected in (
            ("unzip -t", ["unzip", "-t", ours], "No errors detected"),
            ("unzip -l", ["unzip", "-l", ours], "harbour/common/skin.ini"),
            ("bsdtar -t", ["bsdtar", "-tf", ours], "harbour/common/skin.ini"),
            ("zipfile -l", [sys.executable, "-m", "zipfile", "-l", ours], "harbour/common/skin.ini"),
            ("zipfile -t", [sys.executable, "-m", "zipfile", "-t", ours], "Done testing")):
        done = subprocess.run(command, capture_output=True, text=True)
        check(done.returncode == 0 and expected in done.stdout,
              "%s reads our package: %s %s" % (label, done.stdout, done.stderr))
        check("warning" not in (done.stdout + done.stderr).lower(), label + " warns of nothing")
    for label, command in (("unzip", ["unzip", "-q", ours, "-d", "{out}"]),
                           ("bsdtar", ["bsdtar", "-xf", ours, "-C", "{out}"]),
                           ("zipfile", [sys.executable, "-m", "zipfile", "-e", ours, "{out}"])):
        out = os.path.join(work, "extract-" + label)
        os.makedirs(out)
        done = subprocess.run([part.replace("{out}", out) for part in command], capture_output=True,
                              text=True)
        check(done.returncode == 0 and done.stderr == "" and os.listdir(out) == ["harbour"] and
              snapshot(os.path.join(out, "harbour")) == snapshot(theme),
              "%s extracts our package to the theme byte for byte: %s" % (label, done.stderr))


# --- hostile ------------------------------------------------------------------------------------

class Entry:
    """One entry as the test writes it, every field open to a lie."""

    def __init__(self, name, data=b"", method=8, **fields):
        self.name = name.encode("utf-8", "surrogateescape") if isinstance(name, str) else name
        self.data = data
        self.method = method
        self.packed = fields.pop("packed", None)
        self.flags = fields.pop("flags", 0)
        self.made_by = fields.pop("made_by", 0x0314)
        self.attributes = fields.pop("attributes", 0o100644 << 16)
        self.crc = fields.pop("crc", None)
        self.size = fields.pop("size", None)
        self.offset = fields.pop("offset", None)
        assert not fields, fields


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def build_zip(entries, end=None, zip64=False):
    """The archive of entries; end rewrites the end record's fields. With zip64, every size and
    offset is in ZIP64 extra fields and the directory is found through the ZIP64 end record."""
    body = b""
    central = b""
    for entry in entries:
        packed = entry.packed if entry.packed is not None else (
            deflate(entry.data) if entry.method == 8 else entry.data)
        crc = entry.crc if entry.crc is not None else zlib.crc32(entry.data)
        size = entry.size if entry.size is not None else len(entry.data)
        offset = entry.offset if entry.offset is not None else len(body)

        def header(extra, version):
            sizes = (0xFFFFFFFF, 0xFFFFFFFF) if zip64 else (len(packed), size)
            return struct.pack("<HHHHHIIIHH", version, entry.flags, entry.method, 0, 0x21, crc,
                               sizes[0], sizes[1], len(entry.name), len(extra))

        local_extra = struct.pack("<HHQQ", 1, 16, size, len(packed)) if zip64 else b""
        central_extra = struct.pack("<HHQQQ", 1, 24, size, len(packed), offset) if zip64 else b""
        version = 45 if zip64 else 20
        if entry.offset is None:
            body += struct.pack("<I", 0x04034B50) + header(local_extra, version) + entry.name + \
                local_extra + packed
        central += struct.pack("<IH", 0x02014B50, entry.made_by) + header(central_extra, version) + \
            struct.pack("<HHHII", 0, 0, 0, entry.attributes, 0xFFFFFFFF if zip64 else offset) + \
            entry.name + central_extra
    fields = {"disk": 0, "count": len(entries), "size": len(central), "offset": len(body)}
    fields.update(end or {})
    tail = b""
    if zip64:
        record_at = len(body) + len(central)
        tail = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, fields["count"],
                           fields["count"], fields["size"], fields["offset"]) + \
            struct.pack("<IIQI", 0x07064B50, 0, record_at, 1)
        fields.update({"count": 0xFFFF, "size": 0xFFFFFFFF, "offset": 0xFFFFFFFF})
    return body + central + tail + struct.pack("<IHHHHIIH", 0x06054B50, fields["disk"], 0,
                                               fields["count"], fields["count"], fields["size"],
                                               fields["offset"], 0)


def theme_entries(top="t", description="Hostile"):
    return [Entry(top + "/common/skin.ini", b"[Skin]\nDescription=%s\n" % description.encode())]


def plus(*extra):
    return theme_entries() + list(extra)


def overlapping():
    """The overlapping-entry bomb: a second entry's header and data inside the first's data."""
    inner = Entry("t/b.png", b"B" * 64, method=0)
    inner_bytes = build_zip([inner])[:30 + len(inner.name) + 64]
    outer = Entry("t/a.png", inner_bytes, method=0)
    entries = theme_entries() + [outer]
    offset = len(build_zip(theme_entries()).split(b"PK\x01\x02")[0]) + 30 + len(outer.name)
    entries.append(Entry("t/b.png", b"B" * 64, method=0, offset=offset))
    return build_zip(entries)


def ratio_as_it_inflates():
    # Honest headers, so only counting while inflating sees it: 8 MB of one byte packs to some
    # 8 KB, then 1 MB that does not pack hides the ratio in the entry's average.
    data = b"\0" * (8 << 20) + random.Random(3).randbytes(1 << 20)
    return build_zip(plus(Entry("t/a.png", data)))


def zip64_without_record():
    return build_zip(theme_entries(), end={"count": 0xFFFF})


def truncated():
    return build_zip(plus(Entry("t/a.png", b"x" * 1000)))[:-30]


def too_many_entries():
    return build_zip(plus(*[Entry("t/%05d.png" % i, b"", method=0) for i in range(10000)]))


def too_large():
    # Declared sizes alone: 2 entries of 200 MB, each "packed" in 2 MB, pass the ratio but not
    # the total; nothing needs inflating to see it.
    blob = b"\0" * (2 << 20)
    return build_zip(plus(Entry("t/a.png", packed=blob, size=200 << 20, crc=0),
                          Entry("t/b.png", packed=blob, size=200 << 20, crc=0)))


def declared_ratio():
    return build_zip(plus(Entry("t/a.png", b"\0" * (16 << 20))))


HOSTILE = [
    # (label, archive, entry in the message, rule)
    ("two top folders", build_zip(plus(Entry("u/x.png", b"x"))), "u/x.png", "top-folder"),
    ("a file at the top", build_zip(plus(Entry("x.png", b"x"))), "x.png", "top-folder"),
    ("no common skin file", build_zip([Entry("t/main/skin.ini", b"[A]\n")]), "", "no-skin-file"),
    ("no Description", build_zip([Entry("t/common/skin.ini", b"[Skin]\nAuthor=x\n")]),
     "t/common/skin.ini", "no-description"),
    ("absolute name", build_zip(plus(Entry("/t/x.png", b"x"))), "/t/x.png", "name-absolute"),
    ("drive letter", build_zip(plus(Entry("C:/t/x.png", b"x"))), "C:/t/x.png", "name-drive"),
    ("network path", build_zip(plus(Entry("\\\\host\\share\\x.png", b"x"))), "\\\\host",
     "name-absolute"),
    ("a .. part", build_zip(plus(Entry("t/../x.png", b"x"))), "t/../x.png", "name-climbs"),
    ("a . part", build_zip(plus(Entry("t/./x.png", b"x"))), "t/./x.png", "name-climbs"),
    ("a climb with mixed separators", build_zip(plus(Entry("t/images\\..\\..\\x.png", b"x"))),
     "t/images", "name-climbs"),
    ("a backslash", build_zip(plus(Entry("t/images\\x.png", b"x"))), "t/images", "name-backslash"),
    ("a NUL", build_zip(plus(Entry(b"t/a\0.png", b"x"))), "t/a", "name-nul"),
    ("a character Windows forbids", build_zip(plus(Entry("t/a:b.png", b"x"))), "t/a:b.png",
     "name-forbidden-character"),
    ("a control character", build_zip(plus(Entry("t/a\x1b.png", b"x"))), "t/a",
     "name-forbidden-character"),
    ("a trailing dot", build_zip(plus(Entry("t/logo.png.", b"x"))), "t/logo.png.",
     "name-trailing-dot-or-space"),
    ("a trailing space", build_zip(plus(Entry("t/images /x.png", b"x"))), "t/images /x.png",
     "name-trailing-dot-or-space"),
    ("a device name", build_zip(plus(Entry("t/CON", b"x"))), "t/CON", "name-device"),
    ("a device name with an extension", build_zip(plus(Entry("t/main/nul.txt", b"x"))),
     "t/main/nul.txt", "name-device"),
    ("a numbered device name", build_zip(plus(Entry("t/com1.png", b"x"))), "t/com1.png",
     "name-device"),
    ("a printer port", build_zip(plus(Entry("t/Lpt9.ini", b"x"))), "t/Lpt9.ini", "name-device"),
    ("a short name", build_zip(plus(Entry("t/BUTTON~1.PNG", b"x"))), "t/BUTTON~1.PNG",
     "name-short-alias"),
    ("a name that is not UTF-8", build_zip(plus(Entry(b"t/\xff.png", b"x"))), "t/",
     "name-not-utf8"),
    ("an empty part", build_zip(plus(Entry("t//x.png", b"x"))), "t//x.png", "name-empty-part"),
    ("a part too long", build_zip(plus(Entry("t/" + "p" * 256 + ".png", b"x"))), "t/ppp",
     "name-too-long"),
    ("a name too long", build_zip(plus(Entry("t/" + "deep/" * 250 + "x.png", b"x"))), "t/deep/",
     "name-too-long"),
    ("names differing in case", build_zip(plus(Entry("t/a.png", b"x"), Entry("t/A.png", b"y"))),
     "t/A.png", "name-case"),
    ("folders differing in case",
     build_zip(plus(Entry("t/Images/a.png", b"x"), Entry("t/images/b.png", b"y"))),
     "t/images/b.png", "name-case"),
    ("a repeated name", build_zip(plus(Entry("t/a.png", b"x"), Entry("t/a.png", b"x"))), "t/a.png",
     "duplicate-name"),
    ("names in NFC and NFD",
     build_zip(plus(Entry("t/caf\u00e9.png", b"x"), Entry("t/cafe\u0301.png", b"y"))),
     "t/cafe\u0301.png", "duplicate-name"),
    ("folders in NFC and NFD",
     build_zip(plus(Entry("t/caf\u00e9/a.png", b"x"), Entry("t/cafe\u0301/b.png", b"y"))),
     "t/cafe\u0301/b.png", "duplicate-name"),
    # Letters Windows folds beyond Latin, Greek and Cyrillic.
    ("fullwidth letters differing in case",
     build_zip(plus(Entry("t/\uff41.png", b"x"), Entry("t/\uff21.png", b"y"))), "t/\uff21.png",
     "name-case"),
    ("Armenian letters differing in case",
     build_zip(plus(Entry("t/\u0561.png", b"x"), Entry("t/\u0531.png", b"y"))), "t/\u0531.png",
     "name-case"),
    ("Georgian letters differing in case",
     build_zip(plus(Entry("t/\u2d00.png", b"x"), Entry("t/\u10a0.png", b"y"))), "t/\u10a0.png",
     "name-case"),
    ("Latin Extended-B letters differing in case",
     build_zip(plus(Entry("t/\u0180.png", b"x"), Entry("t/\u0243.png", b"y"))), "t/\u0243.png",
     "name-case"),
    ("Latin Extended Additional letters differing in case",
     build_zip(plus(Entry("t/\u1e01.png", b"x"), Entry("t/\u1e00.png", b"y"))), "t/\u1e00.png",
     "name-case"),
    # Display names that pass for another theme's.
    ("a zero-width space in the Description",
     build_zip([Entry("t/common/skin.ini", "\ufeff[Skin]\nDescription=Oce\u200ban\n".encode())]),
     "t/common/skin.ini", "description-hidden-character"),
    ("a no-break space ending the Description",
     build_zip([Entry("t/common/skin.ini", "\ufeff[Skin]\nDescription=Ocean\u00a0\n".encode())]),
     "t/common/skin.ini", "description-hidden-character"),
    ("a right-to-left override in the Description",
     build_zip([Entry("t/common/skin.ini", "\ufeff[Skin]\nDescription=\u202enaecO\n".encode())]),
     "t/common/skin.ini", "description-hidden-character"),
    ("a file and a folder", build_zip(plus(Entry("t/x", b"x"), Entry("t/x/y.png", b"y"))),
     "t/x/y.png", "file-and-folder"),
    ("a symbolic link", build_zip(plus(Entry("t/link.png", b"/etc/passwd", method=0,
                                             attributes=0o120777 << 16))), "t/link.png",
     "not-plain"),
    ("a FIFO", build_zip(plus(Entry("t/fifo", b"", method=0, attributes=0o010644 << 16))),
     "t/fifo", "not-plain"),
    ("a reparse point", build_zip(plus(Entry("t/junction.png", b"", method=0, made_by=0x0014,
                                             attributes=0x400))), "t/junction.png", "not-plain"),
    ("an encrypted entry", build_zip(plus(Entry("t/a.png", b"x", flags=1))), "t/a.png",
     "encrypted"),
    ("an AES entry", build_zip(plus(Entry("t/a.png", b"x", method=99, packed=b"x" * 20))),
     "t/a.png", "encrypted"),
    ("bzip2", build_zip(plus(Entry("t/a.png", b"x", method=12, packed=b"BZh9"))), "t/a.png",
     "compression-method"),
    ("too many entries", too_many_entries(), "", "too-many-entries"),
    ("too large in all", too_large(), "t/b.png", "too-large"),
    ("inflates past its size", build_zip(plus(Entry("t/a.png", b"x" * 5000, size=100))),
     "t/a.png", "size-mismatch"),
    ("inflates short of its size", build_zip(plus(Entry("t/a.png", b"x" * 100, size=5000))),
     "t/a.png", "size-mismatch"),
    ("an absurd declared ratio", declared_ratio(), "t/a.png", "ratio"),
    ("an absurd ratio seen while inflating", ratio_as_it_inflates(), "t/a.png", "ratio"),
    ("overlapping entries", overlapping(), "t/a.png", "overlapping-entries"),
    ("a wrong CRC-32", build_zip(plus(Entry("t/a.png", b"x" * 100, crc=1))), "t/a.png", "crc"),
    ("corrupt deflate data", build_zip(plus(Entry("t/a.png", b"x" * 100, packed=b"\xff" * 20))),
     "t/a.png", "corrupt-data"),
    ("ZIP64 fields without a ZIP64 record", zip64_without_record(), "", "malformed-archive"),
    ("spanning disks", build_zip(theme_entries(), end={"disk": 1}), "", "multi-disk"),
    ("cut short", truncated(), "", "malformed-archive"),
    ("not a zip archive", b"not an archive at all", "", "malformed-archive"),
]


def test_hostile(work):
    skins = fresh_skins(work)
    tool = Tool(ARGS, skins)
    # A theme of the same display name and folder is there, as a replace would take its place.
    make_theme(skins, "t", "Hostile")
    folder = os.path.join(work, "archives")
    os.makedirs(folder)
    skins_before = snapshot(skins)
    beside_before = sorted(os.listdir(work))
    for index, (label, archive, entry, rule) in enumerate(HOSTILE):
        path = os.path.join(folder, "%02d.zip" % index)
        with open(path, "wb") as file:
            file.write(archive)
        status, out, err = tool.run("install", tool.path(path), "--replace")
        lines = err.strip().split("\n")
        where = 'entry "' + entry if entry else ""
        check(status == 1 and len(lines) == 1 and lines[0].startswith("veneerkit: refused ") and
              where in lines[0].replace("\\x5c", "\\") and lines[0].endswith("[%s]" % rule),
              "%s: refused with one line naming %r and [%s]: %d %r %r" %
              (label, entry, rule, status, out, err))
        check(snapshot(skins) == skins_before, label + ": the skins folder is as it was")
        check(sorted(os.listdir(work)) == beside_before, label + ": nothing is left beside it")
        check(not any(ord(c) in HIDDEN for c in err), label + ": no hidden character printed")
    test_look_alikes(work)


# Bidirectional controls and characters drawn as nothing, which the tool's text never prints.
HIDDEN = {0x200b, 0x200e, 0x200f, 0x202a, 0x202b, 0x202c, 0x202d, 0x202e, 0x2066, 0x2069, 0xfeff}


def test_look_alikes(work):
    """Themes whose names look like another's: copied into the skins folder by hand, listed and
    linted with the hidden characters escaped; a package that looks like one of them is installed
    already."""
    skins = fresh_skins(work)
    tool = Tool(ARGS, skins)
    for folder, description in [("zw", "Har\u200bbour"), ("rlo", "\u202enaecO"),
                                ("nfc", "Caf\u00e9")]:
        os.makedirs(os.path.join(skins, folder, "common"))
        with open(os.path.join(skins, folder, "common", "skin.ini"), "wb") as file:
            file.write(("\ufeff[Skin]\nDescription=%s\n" % description).encode())
    status, out, err = tool.run("themes")
    check(status == 0 and "Har\\u{200b}bour\t" in out and "\\u{202e}naecO\t" in out and
          not any(ord(c) in HIDDEN for c in out), "themes escapes hidden characters: %r" % out)
    status, out, err = tool.run("lint", "rlo")
    check(status == 1 and "skin.ini:2:13: error: Description \"\\u{202e}naecO\" holds U+202E" in out
          and "[description-hidden-character]" in out and "\u202e" not in out,
          "lint finds the override at its place: %r" % out)
    status, out, err = tool.run("lint", "zw")
    check(status == 1 and "skin.ini:2:16: error:" in out and "U+200B" in out,
          "lint finds the zero-width space at its place: %r" % out)
    folder = os.path.join(work, "look-alikes")
    os.makedirs(folder)
    skins_before = snapshot(skins)
    for label, top, description, installed in [
            ("without the zero-width space", "harbour", "Harbour", "zw"),
            ("decomposed", "cafe", "Cafe\u0301", "nfc")]:
        path = os.path.join(folder, top + ".zip")
        with open(path, "wb") as file:
            file.write(build_zip([Entry(top + "/common/skin.ini",
                                        ("\ufeff[Skin]\nDescription=%s\n" % description).encode())]))
        status, out, err = tool.run("install", tool.path(path))
        check(status == 1 and "is installed already" in err and installed in err and
              "looks like" in err, "%s: installed already: %d %r" % (label, status, err))
        check(snapshot(skins) == skins_before, label + ": the skins folder is as it was")


# --- links --------------------------------------------------------------------------------------

def listed(tool, display_name):
    _, out, _ = tool.run("themes")
    return re.search(r"^[* ] %s\t" % re.escape(display_name), out, re.M) is not None


def test_theme_folder_links(work, skins, tool, outside):
    """A theme folder that is a link to a work folder elsewhere: remove takes out the link alone,
    or refuses where the system would delete the target with it (Wine deletes what a Unix link
    points to); install --replace never replaces through it."""
    work_folder = make_theme(outside, "linked", "Linked")
    package = os.path.join(work, "linked.vktheme")
    Tool(ARGS, outside).run("pack", "Linked", "-o", tool.path(package), "--force")
    os.symlink(work_folder, os.path.join(skins, "linked"))
    kept = snapshot(outside)
    status, out, err = tool.run("install", tool.path(package), "--replace")
    check(status == 1 and "is a link" in err, "install --replace of a linked theme refuses: %d %s"
          % (status, err))
    check(snapshot(outside) == kept and os.path.islink(os.path.join(skins, "linked")),
          "install --replace leaves the link and its target")
    status, out, err = tool.run("remove", "Linked")
    if ARGS.emulator:
        check(status == 1 and "is a link" in err and listed(tool, "Linked"),
              "remove of a linked theme refuses under Wine: %d %s %s" % (status, out, err))
    else:
        check(status == 0 and out.startswith("removed Linked") and
              not os.path.lexists(os.path.join(skins, "linked")),
              "remove of a linked theme removes the link: %d %s %s" % (status, out, err))
    check(snapshot(outside) == kept, "remove leaves what the link points to")


def test_links_in_theme(work, skins, tool, outside):
    """Links inside a theme to a file and a folder outside it: never packed or copied, and remove
    deletes the links themselves or, where it cannot, refuses before it moves anything."""
    os.makedirs(os.path.join(outside, "folder"))
    for name in ("secret.txt", os.path.join("folder", "inner.txt")):
        with open(os.path.join(outside, name), "wb") as file:
            file.write(b"SECRET " + name.encode())
    theme = make_theme(skins, "holder", "Holder")
    os.symlink("../../../outside/secret.txt", os.path.join(theme, "main", "README.txt"))
    os.symlink(os.path.join(outside, "folder"), os.path.join(theme, "main", "images", "shared"))
    kept = snapshot(outside)
    package = os.path.join(work, "holder.vktheme")
    status, out, err = tool.run("pack", "Holder", "-o", tool.path(package), "--force")
    for name in ("main/README.txt", "main/images/shared"):
        check(re.search(r"^left out %s\ta link" % re.escape(name), out, re.M),
              "pack leaves out the link %s: %s %s" % (name, out, err))
    with zipfile.ZipFile(package) as archive:
        check(not any(b"SECRET" in archive.read(n) for n in archive.namelist()),
              "no byte from outside the theme is packed: %s" % archive.namelist())
    status, out, err = tool.run("new", "Holder Copy", "--from", "Holder")
    copy = os.path.join(skins, "holder-copy")
    check(status == 0 and re.search(r"^left out main/README.txt\ta link", out, re.M) and
          not os.path.lexists(os.path.join(copy, "main", "README.txt")) and
          not os.path.lexists(os.path.join(copy, "main", "images", "shared")),
          "new --from leaves the links out and says so: %s %s" % (out, err))
    status, out, err = tool.run("remove", "Holder")
    if ARGS.emulator:
        check(status == 1 and "link" in err and listed(tool, "Holder") and
              os.path.islink(os.path.join(theme, "main", "README.txt")),
              "remove of a theme holding links refuses under Wine, the theme whole: %d %s"
              % (status, err))
    else:
        check(status == 0 and not os.path.lexists(theme),
              "remove of a theme holding links: %d %s" % (status, err))
    check(snapshot(outside) == kept, "remove leaves what the links point to")


def test_skins_on_other_file_system(work):
    """A skins folder that is a link to a folder on another file system: install and remove stage
    beside its real path. Needs a tmpfs mount (root); skipped where it cannot be had."""
    mount = os.path.join(work, "other-device")
    os.makedirs(mount)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64m", "tmpfs", mount],
                      capture_output=True).returncode != 0:
        print("skipped: a skins folder on another file system (cannot mount a tmpfs)")
        return
    try:
        real = os.path.join(mount, "skins")
        shutil.copytree(ARGS.examples, real)
        skins = os.path.join(work, "skins-link")
        os.symlink(real, skins)
        tool = Tool(ARGS, skins)
        source = os.path.join(work, "source-device")
        make_theme(source, "moved", "Moved")
        package = os.path.join(work, "moved.vktheme")
        Tool(ARGS, source).run("pack", "Moved", "-o", tool.path(package), "--force")
        status, out, err = tool.run("install", tool.path(package))
        check(status == 0 and os.path.isdir(os.path.join(real, "moved")),
              "install into a skins folder on another file system: %s %s" % (out, err))
        status, out, err = tool.run("install", tool.path(package), "--replace")
        check(status == 0, "install --replace there: %s %s" % (out, err))
        status, out, err = tool.run("remove", "Moved")
        check(status == 0 and not os.path.exists(os.path.join(real, "moved")),
              "remove there: %s %s" % (out, err))
        check(not [n for n in os.listdir(mount) + os.listdir(work) if n.startswith(".veneerkit-")],
              "nothing is left beside either path of the skins folder")
    finally:
        subprocess.run(["umount", mount], check=True)


def test_names_not_utf8(work, skins, tool):
    """POSIX file names that are not UTF-8 anywhere in a theme: each left out with its reason,
    shown with the bytes escaped, and the command goes on."""
    theme = make_theme(skins, "bytes", "Bytes")
    for name in (b"main/images/caf\xe9.png", b"main/\xff/logo.png"):
        path = os.path.join(os.fsencode(theme), name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(b"x")
    package = os.path.join(work, "bytes.vktheme")
    for arguments in (("pack", "Bytes", "-o", tool.path(package), "--force"),
                      ("new", "Bytes Copy", "--from", "Bytes")):
        status, out, err = tool.run(*arguments)
        check(status == 0 and re.search(r"^left out main/images/caf\\xe9\.png\t.*UTF-8", out, re.M)
              and re.search(r"^left out main/\\xff\t.*UTF-8", out, re.M),
              "%s leaves out names that are not UTF-8: %d %s %s" % (arguments[0], status, out, err))
    check(os.path.exists(package) and
          "bytes/common/skin.ini" in zipfile.ZipFile(package).namelist(), "the rest is packed")


def test_links(work):
    skins = fresh_skins(work)
    tool = Tool(ARGS, skins)
    outside = os.path.join(work, "outside")
    os.makedirs(outside)
    test_theme_folder_links(work, skins, tool, outside)
    test_links_in_theme(work, skins, tool, outside)
    test_skins_on_other_file_system(work)
    if not ARGS.emulator:
        test_names_not_utf8(work, skins, tool)
    check(not [n for n in os.listdir(work) if n.startswith(".veneerkit-")],
          "nothing is left beside the skins folder")


# --- interrupted --------------------------------------------------------------------------------

def test_interrupted(work):
    source = os.path.join(work, "source")
    old = make_theme(os.path.join(work, "old"), "harbour", "Harbour", files=10, seed=1)
    new = make_theme(source, "harbour", "Harbour", files=1500, seed=2)
    package = os.path.join(work, "harbour.vktheme")
    status, _, err = Tool(ARGS, source).run("pack", "Harbour", "-o", ARGS.path_prefix + package)
    check(status == 0, "pack: " + err)
    old_files, new_files = snapshot(old), snapshot(new)
    examples = snapshot(ARGS.examples)

    def install(replace):
        skins = fresh_skins(work)
        if replace:
            shutil.copytree(old, os.path.join(skins, "harbour"))
        tool = Tool(ARGS, skins)
        return subprocess.Popen(tool.arguments("install", tool.path(package),
                                               *(["--replace"] if replace else [])),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), skins

    started = time.monotonic()
    process, skins = install(False)
    check(process.wait() == 0, "an uninterrupted install")
    whole = time.monotonic() - started
    generator = random.Random(19)
    outcomes = {}
    for attempt in range(50):
        replace = attempt % 2 == 1
        process, skins = install(replace)
        time.sleep(generator.uniform(0, whole))
        process.kill()
        process.wait()
        found = snapshot(skins)
        theme = {k[len("harbour/"):]: v for k, v in found.items() if k.startswith("harbour/")}
        others = {k: v for k, v in found.items() if not k.startswith("harbour")}
        check(others == examples, "attempt %d: the other themes are untouched" % attempt)
        if theme == new_files:
            outcome = "new"
        elif replace and theme == old_files:
            outcome = "old"
        elif not replace and "harbour" not in found:
            outcome = "none"
        elif replace and "harbour" not in found and ARGS.emulator:
            # Windows cannot exchange two folder names: for a moment the old theme is parked
            # whole beside the skins folder.
            parked = [os.path.join(work, n, "replaced") for n in os.listdir(work)
                      if n.startswith(".veneerkit-install-")]
            outcome = "parked" if any(snapshot(p) == old_files for p in parked) else "broken"
        else:
            outcome = "broken"
        check(outcome != "broken", "attempt %d (%s): a half theme in the skins folder: %d files"
              % (attempt, "replace" if replace else "fresh", len(theme)))
        outcomes[outcome] = outcomes.get(outcome, 0) + 1
        staged = [n for n in os.listdir(work) if n.startswith(".veneerkit-install-")]
        if staged:
            # Killed while unpacking: what it had written lies beside the skins folder.
            outcomes["killed while staging"] = outcomes.get("killed while staging", 0) + 1
        for name in staged:
            shutil.rmtree(os.path.join(work, name))
    print("outcomes of 50 killed installs (install takes %.2f s): %s" % (whole, outcomes))
    check(outcomes.get("killed while staging", 0) > 0, "some kills land while the theme is unpacked")


# --- concurrent ---------------------------------------------------------------------------------


class LockHolder:
    """install_lock_holder, holding the install lock until release()."""

    def __init__(self, lock_file):
        command = ([ARGS.emulator] if ARGS.emulator else []) + [ARGS.lock_holder,
                                                                ARGS.path_prefix + lock_file]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        line = self.process.stdout.readline().decode().strip()
        check(line == "held", "the holder holds the lock: %r" % line)

    def release(self):
        self.process.stdin.close()
        check(self.process.wait(timeout=60) == 0, "the holder lets go")


def start_install(tool, package, *arguments):
    """An install whose stderr is read up to its line saying it waits, which it prints before
    waiting and after checking nothing: the lock comes before the check."""
    process = subprocess.Popen(tool.arguments("install", tool.path(package), *arguments),
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    first = process.stderr.readline().decode("utf-8", "replace")
    return process, first


def finish(process, first):
    out, err = process.communicate(timeout=120)
    return process.returncode, out.decode("utf-8", "replace"), \
        first + err.decode("utf-8", "replace")


def test_concurrent(work):
    skins = fresh_skins(work)
    tool = Tool(ARGS, skins)
    lock_file = os.path.join(work, LOCK_NAME)
    packages = []
    for top in ("twin-a", "twin-b"):
        source = os.path.join(work, "source-" + top)
        make_theme(source, top, "Twin")
        package = os.path.join(work, top + ".vktheme")
        status, _, err = Tool(ARGS, source).run("pack", "Twin", "-o", tool.path(package))
        check(status == 0, "pack %s: %s" % (top, err))
        packages.append(package)
    before = snapshot(skins)

    holder = LockHolder(lock_file)
    installs = [start_install(tool, package) for package in packages]
    for process, first in installs:
        check("waiting for another install" in first and LOCK_NAME in first,
              "an install waits while another holds the lock: %r" % first)
    check(snapshot(skins) == before, "nothing moves in while the lock is held")
    holder.release()
    outcomes = sorted(finish(*install) for install in installs)
    check([status for status, _, _ in outcomes] == [0, 1], "one installs, one is refused: %r"
          % outcomes)
    check("is installed already" in outcomes[1][2] and "--replace" in outcomes[1][2],
          "the second finds the first installed: %r" % outcomes[1][2])
    check(len([n for n in ("twin-a", "twin-b") if os.path.isdir(os.path.join(skins, n))]) == 1,
          "one theme of the name in the skins folder")

    # Given up on, with a message saying why and how to wait longer.
    holder = LockHolder(lock_file)
    status, out, err = finish(*start_install(tool, packages[0], "--replace", "--wait", "0"))
    check(status == 1 and "gave up after 0 s waiting for another install" in err and
          "--wait" in err, "a wait that gives up says so: %d %r" % (status, err))
    holder.release()

    # A link or a FIFO at the lock file's name is never followed or waited on (the platform's
    # lock, which the store's tests cover under Wine as well).
    if not ARGS.emulator:
        elsewhere = os.path.join(work, "elsewhere")
        with open(elsewhere, "w") as file:
            file.write("keep")
        for label, make in (("a link", lambda: os.symlink(elsewhere, lock_file)),
                            ("a FIFO", lambda: os.mkfifo(lock_file))):
            os.remove(lock_file)
            make()
            status, out, err = tool.run("install", tool.path(packages[0]), "--replace")
            check(status == 2 and "cannot take the install lock" in err,
                  "%s at the lock file refused: %d %r" % (label, status, err))
        with open(elsewhere) as file:
            check(file.read() == "keep", "the link's target is untouched")
        os.remove(lock_file)


# --- as authors make them -----------------------------------------------------------------------

def zip_of(entries):
    """entries: (name, bytes) pairs, deflated as zip tools write them."""
    return build_zip([Entry(name, data) for name, data in entries])


def files_of(folder, prefix=""):
    """(name, bytes) of every file below folder, named from prefix."""
    found = []
    for root, _, files in os.walk(folder):
        for file in sorted(files):
            full = os.path.join(root, file)
            with open(full, "rb") as data:
                found.append((prefix + os.path.relpath(full, folder).replace(os.sep, "/"),
                              data.read()))
    return found


def test_authors(work):
    source = os.path.join(work, "source")
    theme = make_theme(source, "harbour", "Harbour", files=1, version="2.1")
    expected = snapshot(theme)
    inside = files_of(theme)
    in_folder = files_of(theme, "harbour/")
    finder = [("__MACOSX/harbour/._skin.ini", b"\0\5\x16\7"), ("__MACOSX/._harbour", b"x"),
              ("harbour/.DS_Store", b"\0\0\0\1Bud1"), ("harbour/main/.DS_Store", b"Bud1")]
    strays = [("harbour/main/skin.ini.bak", b"[Old]\n"), ("harbour/art/button.psd", b"8BPS"),
              ("harbour/.git/config", b"[core]\n"), ("harbour/main/old/skin.ini", b"[X]\n")]
    cases = [
        # (label, entries, folder installed, notes expected, left out expected)
        ("the theme's folder", in_folder, "harbour", [], []),
        ("the folder's contents", inside, "harbour",
         ["holds a theme's files without their folder; installed as the folder \"harbour\""], []),
        ("from the Mac Finder", in_folder + finder, "harbour",
         ["skipped 4 entries the Mac Finder adds"], []),
        ("the contents, from the Mac Finder", inside + [("__MACOSX/._skin.ini", b"x"),
                                                        (".DS_Store", b"Bud1")], "harbour",
         ["without their folder", "skipped 2 entries the Mac Finder adds"], []),
        ("with files pack leaves out", in_folder + strays, "harbour", [],
         ["main/skin.ini.bak", "art/button.psd", ".git/config", "main/old/skin.ini"]),
    ]
    archives = os.path.join(work, "archives")
    os.makedirs(archives)
    for index, (label, entries, folder, notes, left_out) in enumerate(cases):
        skins = fresh_skins(os.path.join(work, "case-%d" % index))
        tool = Tool(ARGS, skins)
        path = os.path.join(archives, "%d.zip" % index)
        with open(path, "wb") as file:
            file.write(zip_of(entries))
        status, out, err = tool.run("install", tool.path(path))
        check(status == 0 and snapshot(os.path.join(skins, folder)) == expected,
              "%s: installs as the theme, byte for byte: %d %s %s" % (label, status, out, err))
        check(re.search(r"^(installed|replaced) Harbour\t.*harbour\t", out, re.M) and
              re.search(r"^by Tests\tversion 2\.1$", out, re.M),
              "%s: install names the theme, its author and version: %s" % (label, out))
        for note in notes:
            check(re.search(r"^note: .*" + re.escape(note), out, re.M),
                  "%s: notes %r: %s" % (label, note, out))
        if not notes:
            check("note:" not in out, "%s: no note: %s" % (label, out))
        for name in left_out:
            check(re.search(r"^left out " + re.escape(name) + "\t", out, re.M),
                  "%s: lists %s as left out: %s" % (label, name, out))
        check(out.count("left out ") == len(left_out), "%s: lists only those: %s" % (label, out))

    # The top-folder refusal says what to do.
    skins = fresh_skins(os.path.join(work, "refused"))
    tool = Tool(ARGS, skins)
    path = os.path.join(archives, "two.zip")
    with open(path, "wb") as file:
        file.write(zip_of(in_folder + [("other/x.png", b"x")]))
    status, _, err = tool.run("install", tool.path(path))
    check(status == 1 and "zip the folder itself" in err and "veneerkit pack" in err,
          "two top folders: refused with a hint: " + err)

    # --replace says when the version goes down, and only then.
    skins = fresh_skins(os.path.join(work, "versions"))
    tool = Tool(ARGS, skins)
    for version, replaces, warned in (("3", None, False), ("3.0.1", "3", False), ("2.9", "3.0.1", True),
                                      ("beta", "2.9", False), ("10", "beta", False)):
        source = os.path.join(work, "v-" + version)
        made = make_theme(source, "harbour", "Harbour", version=version)
        path = os.path.join(archives, "v-%s.zip" % version)
        with open(path, "wb") as file:
            file.write(zip_of(files_of(made, "harbour/")))
        status, out, err = tool.run("install", tool.path(path), "--replace")
        shown = "version %s" % version + (" (replaced version %s)" % replaces if replaces else "")
        check(status == 0 and re.search(r"^by Tests\t" + re.escape(shown) + "$", out, re.M),
              "version %s over %s: %d %s %s" % (version, replaces, status, out, err))
        check(("newer version" in err) == warned,
              "version %s over %s: warned %s: %r" % (version, replaces, warned, err))
        status, out, _ = tool.run("--json", "get", "main", "MainWindow", "Title", "--theme", "harbour")
        check(status == 0, "the replaced theme answers: " + out)


GROUPS = {"commands": test_commands, "interop": test_interop, "hostile": test_hostile,
          "links": test_links, "interrupted": test_interrupted, "concurrent": test_concurrent,
          "authors": test_authors}


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("--tool", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--path-prefix", default="")
    parser.add_argument("--examples", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--lock-holder", required=True)
    ARGS = parser.parse_args()
    shutil.rmtree(ARGS.work, ignore_errors=True)
    os.makedirs(ARGS.work)
    os.environ["ORVEXA_HOME"] = ARGS.path_prefix + os.path.join(ARGS.work, "store")
    os.makedirs(os.path.join(ARGS.work, "store"))
    work = os.path.join(ARGS.work, "work")
    os.makedirs(work)
    GROUPS[ARGS.group](work)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
