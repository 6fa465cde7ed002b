#!/usr/bin/env python3
"""Makes a program's manual page from its own --help and --version, so that the page never drifts
from the program.

    manpage.py PROGRAM DATE INCLUDE OUTPUT

The help's layout: "usage: ..." first; lines at the left margin are text, or a heading when they end
with ":"; an item starts two spaces in, its term runs on over lines indented less than the
description column, and its description sits in that column (after two spaces or more). INCLUDE holds
roff sections as "[NAME]", "[DESCRIPTION]", ... (NAME and DESCRIPTION open the page, the others follow
the help in their order); DATE is yyyy-mm-dd.
"""
import datetime
import os
import re
import subprocess
import sys
from collections import Counter


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def run(program, option):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return subprocess.run([program, option], check=True, capture_output=True, text=True, env=env).stdout


def sections(path):
    found, name = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.fullmatch(r"\[([A-Z ]+)\]\n", line)
            if m:
                name = m.group(1)
                found[name] = []
            elif name:
                found[name].append(line.rstrip("\n"))
    return {k: "\n".join(v).strip("\n") for k, v in found.items()}


def body(lines):
    indents = Counter(len(l) - len(l.lstrip(" ")) for l in lines if l.startswith("   ") and l.strip())
    column = indents.most_common(1)[0][0] if indents else 0
    out, term, text = [], [], []

    def flush():
        if term:
            out.append(".TP\n\\fB" + roff(" ".join(term)) + "\\fR")
            out.append(roff(" ".join(text)) if text else "")
        term.clear()
        text.clear()

    for line in lines:
        if not line.strip():
            flush()
            continue
        indent = len(line) - len(line.lstrip(" "))
        if indent == 0:
            flush()
            if line.endswith(":"):
                out.append(".SS " + roff(line[:-1].capitalize()))
            elif out and out[-1].startswith(".PP\n"):
                out[-1] += "\n" + roff(line)
            else:
                out.append(".PP\n" + roff(line))
            continue
        if indent >= column and term:
            text.append(line.strip())
            continue
        if indent == 2:
            flush()
        m = re.match(r"(\S.*?)\s{2,}(\S.*)$", line.strip())
        head, desc = (m.group(1), m.group(2)) if m else (line.strip(), "")
        term.append(head)
        if desc:
            text.append(desc)
    flush()
    return "\n".join(out)


def main():
    program, date, include, output = sys.argv[1:]
    name = os.path.basename(program)
    version = run(program, "--version").split()[-1]
    extra = sections(include) if os.path.exists(include) else {}
    lines = run(program, "--help").splitlines()
    usage = lines.pop(0)
    if not usage.startswith("usage: "):
        sys.exit(f"{name} --help does not start with a usage line")
    month = datetime.date.fromisoformat(date).strftime("%B %Y")
    page = [f'.TH {name.upper()} 1 "{month}" "{name} {version}" "User Commands"',
            ".SH NAME", extra.pop("NAME", f"{name} \\- {name}"),
            ".SH SYNOPSIS", "\\fB" + roff(name) + "\\fR " + roff(usage[len("usage: ") + len(name):].strip()),
            ".SH DESCRIPTION"]
    if "DESCRIPTION" in extra:
        page.append(extra.pop("DESCRIPTION"))
    page.append(body(lines))
    for title, text in extra.items():
        page += [".SH " + title, text]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
