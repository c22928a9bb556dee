#!/usr/bin/env python3
"""Copies a UTF-8 C++ source, writing the non-ASCII characters of its narrow string and
character literals as octal escapes of their CP932 bytes.

The fuzz build uses clang, which cannot make narrow literals CP932 (-fexec-charset takes only
UTF-8); the saver module's sources go through this instead, so that its literals have the same
bytes as in the gcc build. Octal escapes are used because they end after three digits: a hex
escape would swallow a following hex digit. Comments and everything else stay as they are.

usage: cp932_literals.py INPUT OUTPUT
"""
import sys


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
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            prefix_wide = i > 0 and text[i - 1] in "uUL8" and (i < 2 or not text[i - 2].isalnum() or text[i - 2:i] == "u8")
            if c == '"' and i > 0 and text[i - 1] == "R":
                # A raw string: R"delim( ... )delim", no escapes inside.
                k = text.index("(", i)
                end = ")" + text[i + 1:k] + '"'
                j = text.index(end, k) + len(end)
                body = text[i:j]
                out.append(body if prefix_wide else "".join(encode(ch, raw=True) for ch in body))
                i = j
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            body = text[i:j + 1]
            out.append(body if prefix_wide else "".join(encode(ch) for ch in body))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def encode(ch: str, raw: bool = False) -> str:
    if ord(ch) < 0x80:
        return ch
    if raw:
        raise SystemExit(f"non-ASCII character {ch!r} in a raw string literal")
    return "".join(f"\\{b:03o}" for b in ch.encode("cp932"))


def main() -> None:
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    converted = convert(text)
    try:
        with open(target, encoding="utf-8") as f:
            if f.read() == converted:
                return  # unchanged: keep the time stamp, so nothing rebuilds
    except FileNotFoundError:
        pass
    with open(target, "w", encoding="utf-8") as f:
        f.write(converted)


if __name__ == "__main__":
    main()
