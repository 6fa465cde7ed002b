#!/usr/bin/env python3
"""Regenerates the translation tables data/schema/*.dtm from tools/type_families.txt.

Every table gets a line for every type name of every shipped schema: a schema's own types stay as
they are; another system's type becomes this schema's preferred type of the same family, else of
the first fallback family it has, else its default data type. Usage: tools/make_dtm.py [--check]
[DATA_DIR] (default: the source tree's data folder). Exits 1, writing nothing, when a type has no
family; with --check writes nothing and exits 1 when a table differs from what it would write.
"""
import configparser
import fnmatch
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def read_families(path):
    fallbacks, family_of, order, overrides = {}, {}, [], []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if "=" in line:
            name, family = (part.strip() for part in line.split("=", 1))
            if "/" in name:
                pattern, own = name.split("/", 1)
                overrides.append((pattern.strip().upper(), own.strip().upper(), family))
                continue
            if name.upper() in family_of:
                sys.exit(f"{path}:{number}: {name} is listed twice")
            family_of[name.upper()] = family
            order.append(name.upper())
        elif ":" in line:
            family, rest = line.split(":", 1)
            fallbacks[family.strip()] = rest.split()
        else:
            sys.exit(f"{path}:{number}: neither a family nor a type line")
    unknown = {f for f in family_of.values() if f not in fallbacks}
    unknown |= {f for _, _, f in overrides if f not in fallbacks}
    if unknown:
        sys.exit(f"{path}: families without a fallback line: {', '.join(sorted(unknown))}")
    return fallbacks, family_of, order, overrides


def read_schema(path):
    ini = configparser.ConfigParser(interpolation=None, strict=False, delimiters=("=",),
                                    comment_prefixes=(";",))
    ini.optionxform = str
    ini.read_string(path.read_text(encoding="utf-8"))
    sections = {s.upper(): s for s in ini.sections()}
    types = [value.split(";", 1)[0].strip().upper()
             for _, value in ini.items(sections["DATATYPES"])]
    config = {k.lower(): v for k, v in ini.items(sections["CONFIG"])}
    default = config.get("default_datatype", "VARCHAR").strip().upper()
    return types, default


def chain(family, fallbacks, seen=None):
    """The family followed by its fallbacks, depth first (a fallback's own fallbacks come before the
    next fallback), each once."""
    seen = [] if seen is None else seen
    if family not in seen:
        seen.append(family)
        for fallback in fallbacks.get(family, []):
            chain(fallback, fallbacks, seen)
    return seen


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    data = pathlib.Path(args[0]) if args else ROOT / "data"
    fallbacks, family_of, order, overrides = read_families(ROOT / "tools" / "type_families.txt")
    schemas = {p.stem: read_schema(p) for p in sorted((data / "schema").glob("*.ini"))}
    every = sorted({t for types, _ in schemas.values() for t in types})
    missing = [t for t in every if t not in family_of]
    if missing:
        sys.exit("types without a family in tools/type_families.txt: " + ", ".join(missing))
    rank = {name: i for i, name in enumerate(order)}
    stale = []
    for schema_id, (types, default) in schemas.items():
        own = set(types)
        # How this system itself uses a name that means something else elsewhere.
        own_family = {t: family_of[t] for t in types}
        for pattern, name, family in overrides:
            if fnmatch.fnmatchcase(schema_id.upper(), pattern) and name in own_family:
                own_family[name] = family
        by_family = {}
        for t in sorted(types, key=lambda t: rank[t]):
            by_family.setdefault(own_family[t], t)
        lines = []
        for name in every:
            target = name if name in own else next(
                (by_family[f] for f in chain(family_of[name], fallbacks) if f in by_family), default)
            lines.append(f"{name}={target}")
        lines.append(f"DEFAULT_DATATYPE={default}")
        text = "\n".join(lines) + "\n"
        path = data / "schema" / f"{schema_id}.dtm"
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.name)
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        sys.exit("translation tables out of date (run tools/make_dtm.py): " + ", ".join(stale))
    print(f"{len(schemas)} translation tables, {len(every)} type names each")


if __name__ == "__main__":
    main()
