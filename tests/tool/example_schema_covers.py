"""The example schema is the hosts' own: it must know every key the example themes set (as the
schema inferred from them has it, with the same kind) and every key a host reads (the table the
viewer and the preview page are built from, host_keys.inc, with its kind), and the table of
docs/viewer.md must list the same keys with the same kinds. Prints each gap and exits 1 when there
is one."""
import json
import re
import sys

KINDS = {"colour", "text", "integer", "rectangle", "file"}


def keys_of(schema):
    known = {}
    for module, sections in schema["modules"].items():
        for section, keys in sections["sections"].items():
            for key, declared in keys["keys"].items():
                known[(module.lower(), section.lower(), key.lower())] = declared["kind"]
    return known


# HOST_KEY(id, u"module", u"Section", u"Key", kind, ...); a rectangle's key is empty.
TABLE_KINDS = {"colour": "colour", "text": "text", "integer": "integer", "period": "integer",
               "file": "file", "rectangle": "rectangle"}


def table_rows(source):
    row = re.compile(r'^HOST_KEY\(\w+, u"(\w+)", u"(\w+)", u"(\w*)", (\w+),')
    for line in source.splitlines():
        match = row.match(line)
        if match:
            module, section, key, kind = match.groups()
            for name in [key] if key else ["Left", "Top", "Width", "Height"]:
                yield module, section, name, TABLE_KINDS.get(kind, kind)


def viewer_rows(markdown):
    # | `main` | `Toolbar` | `Left`, `Top`, ... | rectangle | ... |
    row = re.compile(r"^\| `(\w+)` \| `(\w+)` \| ((?:`\w+`(?:, )?)+) \| (\w+)")
    for line in markdown.splitlines():
        match = row.match(line)
        if match:
            module, section, names, kind = match.groups()
            for key in re.findall(r"`(\w+)`", names):
                yield module, section, key, kind


def main(shipped_path, inferred_path, table_path, viewer_path):
    with open(shipped_path, encoding="utf-8") as file:
        shipped = keys_of(json.load(file))
    with open(inferred_path, encoding="utf-8") as file:
        inferred = keys_of(json.load(file))
    with open(table_path, encoding="utf-8") as file:
        rows = list(table_rows(file.read()))
    with open(viewer_path, encoding="utf-8") as file:
        documented = set(viewer_rows(file.read()))
    gaps = []
    for place, kind in inferred.items():
        if shipped.get(place) != kind:
            gaps.append(f"the examples set {place} as {kind}; the schema has {shipped.get(place)}")
    if not rows:
        gaps.append("no key table found in " + table_path)
    for row in sorted(documented.symmetric_difference(rows)):
        where = viewer_path if row in documented else table_path
        gaps.append(f"only {where} has {row}")
    for module, section, key, kind in rows:
        if kind not in KINDS:
            gaps.append(f"the viewer reads {module} [{section}] {key} as {kind}, not a kind")
            continue
        # A section no module has is asked with the common file answering.
        places = [(module, section, key), ("common", section, key)]
        found = [shipped[p] for p in [tuple(n.lower() for n in p) for p in places] if p in shipped]
        if kind not in found:
            gaps.append(f"the viewer reads {module} [{section}] {key} as {kind}; the schema has "
                        f"{found or 'nothing'}")
    for gap in gaps:
        print(gap)
    return 1 if gaps else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
