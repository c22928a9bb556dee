#!/usr/bin/env python3
"""Copies a UTF-8 C++ source, writing the non-ASCII characters of its narrow string and
character literals as octal escapes of their CP932 bytes.

The saver module's text is CP932 (Shift-JIS as Microsoft defines it: 0x5C stays the
backslash), while its sources are UTF-8. Compilers differ in what they can make of that (clang
makes narrow literals UTF-8 only), so every build compiles the module from copies made by this
script: the bytes of the literals are then the same whatever the compiler. Octal escapes are
used because they end after three digits, where a hex escape would swallow a following hex
digit. Wide and u8/u/U literals, comments and everything else stay as they are. The copy keeps
every line where it was and starts with a #line naming the source, so that diagnostics and
__FILE__ point at the real file and line.

usage: cp932_literals.py INPUT OUTPUT
"""
import os
import sys


WIDE_PREFIXES = ("u8", "u", "U", "L")


def convert(text: str) -> str:
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(text[i:j])
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(text[i:j])
            i = j
        elif c in "\"'":
            prefix = word_before(text, i)
            if c == "'" and prefix[:1].isdigit():
                out.append(c)  # a digit separator: 1'000
                i += 1
                continue
            raw = c == '"' and prefix.endswith("R") and prefix[:-1] in ("",) + WIDE_PREFIXES
            wide = (prefix[:-1] if raw else prefix) in WIDE_PREFIXES
            if raw:
                # R"delim( ... )delim": no escapes inside.
                k = text.index("(", i)
                end = ")" + text[i + 1:k] + '"'
                j = text.index(end, k) + len(end)
            else:
                j = i + 1
                while j < n and text[j] != c:
                    j += 2 if text[j] == "\\" else 1
                j += 1
            body = text[i:j]
            out.append(body if wide else "".join(encode(ch, raw) for ch in body))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def word_before(text: str, i: int) -> str:
    """The letters, digits and underscores just before text[i]: a literal's prefix, or the
    number a digit separator is in."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] == "_"):
        j -= 1
    return text[j:i]


def encode(ch: str, raw: bool = False) -> str:
    if ord(ch) < 0x80:
        return ch
    if raw:
        raise SystemExit(f"non-ASCII character {ch!r} in a raw string literal")
    try:
        data = ch.encode("cp932")
    except UnicodeEncodeError:
        raise SystemExit(f"{ch!r} (U+{ord(ch):04X}) has no CP932 form")
    return "".join(f"\\{b:03o}" for b in data)


def line_directive(source: str) -> str:
    name = source.replace("\\", "\\\\").replace('"', '\\"')
    return f'#line 1 "{name}"\n'


def main() -> None:
    if len(sys.argv) != 3:
        raise SystemExit("usage: cp932_literals.py INPUT OUTPUT")
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8", newline="") as f:
        text = f.read()
    try:
        converted = line_directive(os.path.abspath(source)) + convert(text)
    except SystemExit as e:
        raise SystemExit(f"{source}: {e.code}")
    try:
        with open(target, encoding="utf-8", newline="") as f:
            if f.read() == converted:
                return  # unchanged: keep the time stamp, so nothing rebuilds
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    # Written whole under another name first, so a failed run leaves no half copy behind.
    partial = target + ".part"
    with open(partial, "w", encoding="utf-8", newline="") as f:
        f.write(converted)
    os.replace(partial, target)


if __name__ == "__main__":
    main()
