#!/usr/bin/env python3
"""Creates or brings up to date a translation of the console's string table.

    python3 scripts/update-translation.py LANG

writes resources/strings/LANG.po (gettext PO, opened by Poedit, Lokalize, Virtaal, Weblate...)
from the Russian table resources/strings/ru.tsv: one entry per id, the id as the context, the
Russian text as the source. Entries already translated keep their translation; an id whose
Russian text changed keeps its old translation marked fuzzy (the console does not use fuzzy
texts); ids no longer in the Russian table are dropped; new ids come in untranslated.
The console's tests list every id still missing or fuzzy.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STRINGS = os.path.join(ROOT, "resources", "strings")


def unescape_table(raw):
    out, i = [], 0
    while i < len(raw):
        c = raw[i]
        if c == "\\" and i + 1 < len(raw):
            n = raw[i + 1]
            mapped = {"r": "\r", "n": "\n", "t": "\t", "\\": "\\"}.get(n)
            if mapped is not None:
                out.append(mapped)
                i += 2
                continue
        out.append(c)
        i += 1
    return "".join(out)


def read_table(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            key, text = line.split("\t", 1)
            table[int(key)] = unescape_table(text)
    return table


def po_quote(text):
    text = (text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
            .replace("\r", "\\r").replace("\n", "\\n"))
    return '"' + text + '"'


def po_unquote(quoted):
    body = quoted.strip()[1:-1]
    escapes = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"'}
    out, i = [], 0
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body) and body[i + 1] in escapes:
            out.append(escapes[body[i + 1]])
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def read_po(path):
    """Answers {id: (source, translation, fuzzy)} of an existing PO file."""
    entries = {}
    if not os.path.exists(path):
        return entries
    fields, flags, current = {}, "", None

    def finish():
        if fields.get("msgctxt", "").isdigit():
            entries[int(fields["msgctxt"])] = (fields.get("msgid", ""), fields.get("msgstr", ""),
                                               "fuzzy" in flags)

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            starts_entry = line.startswith("#") or re.match(r"msg(ctxt|id)\s", line)
            if starts_entry and "msgstr" in fields:
                finish()
                fields, flags, current = {}, "", None
            if line.startswith("#,"):
                flags = line
                continue
            if not line or line.startswith("#"):
                continue
            m = re.match(r'(msgctxt|msgid|msgstr)\s+(".*")$', line)
            if m:
                current = m.group(1)
                fields[current] = po_unquote(m.group(2))
            elif line.startswith('"') and current:
                fields[current] += po_unquote(line)
    finish()
    return entries


def format_flag(text):
    if re.search(r"%[-0-9.]*[dsf]", text):
        return "c-format"
    if re.search(r"%\d", text):
        return "qt-format"
    return ""


def write_po(path, language, source, old):
    lines = [
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: Murmex Control\\n"',
        f'"Language: {language}\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"',
        "",
    ]
    for key in sorted(source):
        text = source[key]
        translation, fuzzy = "", False
        if key in old:
            old_source, old_translation, old_fuzzy = old[key]
            translation = old_translation
            fuzzy = bool(old_translation) and (old_fuzzy or old_source != text)
        flags = [f for f in ("fuzzy" if fuzzy else "", format_flag(text)) if f]
        if flags:
            lines.append("#, " + ", ".join(flags))
        lines.append(f'msgctxt "{key}"')
        lines.append("msgid " + po_quote(text))
        lines.append("msgstr " + po_quote(translation))
        lines.append("")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    if len(sys.argv) != 2 or not re.fullmatch(r"[a-z]{2,3}(_[A-Z]{2})?", sys.argv[1]):
        sys.exit("usage: update-translation.py LANG (a language code such as de or pt_BR)")
    language = sys.argv[1]
    if language == "ru":
        sys.exit("ru is the source table itself (resources/strings/ru.tsv)")
    path = os.path.join(STRINGS, language + ".po")
    source = read_table(os.path.join(STRINGS, "ru.tsv"))
    old = read_po(path)
    write_po(path, language, source, old)
    todo = sum(1 for k in source if k not in old or not old[k][1] or old[k][0] != source[k]
               or old[k][2])
    print(f"{path}: {len(source)} texts, {todo} to translate or check")


if __name__ == "__main__":
    main()
