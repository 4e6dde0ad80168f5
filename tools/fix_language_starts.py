#!/usr/bin/env python3
"""Sets the LanguageNStart values in the [Lexo] header of language files.

Each LanguageNStart is the byte position (1 for the first byte) of the line
"[name]" that opens language N. Editing a text moves every section after it, so
run this after each edit:

    python3 tools/fix_language_starts.py data/LANGUAGE.DAT
    python3 tools/fix_language_starts.py --check data/LANGUAGE.DAT   # exit 1 if wrong

The file is treated as bytes (Windows-1252) and keeps its line ends.
"""
import re
import sys

KEY_LINE = re.compile(rb"^([ \t]*)([^=\r\n]*?)([ \t]*=[ \t]*)([^\r\n]*)$")


def split_lines(data):
    """Lines with their line ends, so that joining them gives the file back."""
    return re.findall(rb"[^\r\n]*(?:\r\n|\r|\n)|[^\r\n]+$", data)


def header_keys(lines):
    """Index of each key line in the [Lexo] section, by lower-case key name."""
    keys = {}
    in_header = False
    for index, line in enumerate(lines):
        text = line.rstrip(b"\r\n").strip(b" \t")
        if text.startswith(b"[") and b"]" in text:
            in_header = text[1:text.rindex(b"]")].strip(b" \t").lower() == b"lexo"
            continue
        if in_header:
            match = KEY_LINE.match(line.rstrip(b"\r\n"))
            if match and match.group(2).lower() not in keys:
                keys[match.group(2).lower()] = index
    return keys


def key_value(lines, index):
    value = KEY_LINE.match(lines[index].rstrip(b"\r\n")).group(4).strip(b" \t")
    if len(value) >= 2 and value[:1] in (b'"', b"'") and value[-1:] == value[:1]:
        value = value[1:-1]
    return value


def section_start(lines, name):
    position = 1
    for line in lines:
        if line.rstrip(b"\r\n").strip(b" \t") == b"[" + name + b"]":
            return position
        position += len(line)
    return None


def fix(data):
    """The file with correct start values, and the problems found."""
    problems = []
    for _ in range(10):  # a changed number of digits can move the sections once more
        lines = split_lines(data)
        keys = header_keys(lines)
        if b"numlanguages" not in keys:
            return data, ["no NumLanguages key in the [Lexo] section"]
        count = int(re.match(rb"\d*", key_value(lines, keys[b"numlanguages"])).group() or b"0")
        changed = False
        problems = []
        for n in range(1, count + 1):
            name_key = b"language%d" % n
            start_key = b"language%dstart" % n
            if name_key not in keys or start_key not in keys:
                problems.append("language %d lacks its name or start key" % n)
                continue
            name = key_value(lines, keys[name_key])
            start = section_start(lines, name)
            if start is None:
                problems.append("no section [%s]" % name.decode("cp1252"))
                continue
            index = keys[start_key]
            line = lines[index]
            ending = line[len(line.rstrip(b"\r\n")):]
            match = KEY_LINE.match(line.rstrip(b"\r\n"))
            wanted = match.group(1) + match.group(2) + match.group(3) + str(start).encode() + ending
            if wanted != line:
                lines[index] = wanted
                changed = True
        data = b"".join(lines)
        if not changed:
            return data, problems
    return data, problems + ["the start values do not settle"]


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if a != "--check"]
    if not paths:
        print(__doc__)
        return 2
    status = 0
    for path in paths:
        with open(path, "rb") as f:
            original = f.read()
        fixed, problems = fix(original)
        for problem in problems:
            print("%s: %s" % (path, problem))
            status = 1
        if fixed != original:
            if check:
                print("%s: start values are wrong" % path)
                status = 1
            else:
                with open(path, "wb") as f:
                    f.write(fixed)
                print("%s: start values set" % path)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
