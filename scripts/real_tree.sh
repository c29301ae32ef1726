#!/usr/bin/env bash
# A real install tree for trying langcheck and langconv at scale: the translations Debian ships
# as gettext catalogs (.mo under /usr/share/locale) of six text domains, as four modules in 77
# languages, written by `langconv import` (about 276 files, 72 MB, 523,000 strings).
#
#   scripts/real_tree.sh OUT [BIN]     BIN: the folder with langconv (default build/linux/bin)
#
# Modules: XFramePlugin (gtk30 and gtk30-properties, with the frame's display name, layout and
# button captions), Toolkit (gtk20 and gtk20-properties), Core (glib20) and Shell (coreutils).
# The languages are the 77 that have gtk30-properties and most of the other domains; a language
# without any domain of a module has no file there. Each msgid becomes an id (IDS_<MODULE>_<n>,
# numbered in msgid order) with the msgid as its English text; a catalog holds only what was
# translated, so the translations lack ids as a real tree's do (--untranslated omit keeps them
# out). Plural entries give their first form; texts holding characters a language file cannot
# hold (control characters other than tab and line breaks) are left out. The configuration (LocaleMgrConfig.xml, LangAreaForShort.xml,
# SysConfig.dat) lists every language. OUT is rebuilt from scratch; never commit it.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:?usage: scripts/real_tree.sh OUT [BIN]}
bin=${2:-build/linux/bin}
scripts/install_missing.sh gettext iso-codes python3 libgtk-3-common libglib2.0-data coreutils
[[ -x $bin/langconv ]] || { echo "no $bin/langconv: build the linux preset first" >&2; exit 2; }

rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
catalogs=$(mktemp -d)
trap 'rm -rf "$catalogs"' EXIT

python3 - "$out" "$catalogs" <<'PYTHON'
import json, os, struct, sys

out, catalogs = sys.argv[1], sys.argv[2]
locale = "/usr/share/locale"
domains = [("XFramePlugin", ["gtk30", "gtk30-properties"]),
           ("Toolkit", ["gtk20", "gtk20-properties"]), ("Core", ["glib20"]),
           ("Shell", ["coreutils"])]
wanted_languages = 77

def mo(language, domain):
    return f"{locale}/{language}/LC_MESSAGES/{domain}.mo"

candidates = [l for l in sorted(os.listdir(locale))
              if l not in ("en", "en_US") and not l.startswith("en@")
              and os.path.exists(mo(l, domains[0][1][0]))]
candidates.sort(key=lambda l: -sum(os.path.exists(mo(l, d)) for _, ds in domains for d in ds))
languages = sorted(candidates[:wanted_languages])

def code_of(language):
    return "_" + language.lower().replace("_", "-").replace("@", "-")

names639 = {e["alpha_2"]: e["name"] for e in
            json.load(open("/usr/share/iso-codes/json/iso_639-2.json"))["639-2"]
            if "alpha_2" in e}
names639.update({e["alpha_3"]: e["name"] for e in
                 json.load(open("/usr/share/iso-codes/json/iso_639-2.json"))["639-2"]})

def name_of(language):
    base, _, variant = language.replace("@", "_").partition("_")
    name = names639.get(base, base).split(";")[0].split(",")[0]
    return f"{name} ({variant})" if variant else name

def storable(text):
    return all(c in "\t\n\r" or ord(c) >= 0x20 for c in text) and \
        not any(0xFFFE <= ord(c) <= 0xFFFF or 0x7F <= ord(c) < 0xA0 for c in text)

def read(language, domains):
    texts = None
    for domain in domains:
        more = read_one(language, domain)
        if more is not None:
            texts = {**(texts or {}), **more}
    return texts

def read_one(language, domain):
    path = mo(language, domain)
    if not os.path.exists(path):
        return None
    data = open(path, "rb").read()
    order = "<" if data[:4] == b"\xde\x12\x04\x95" else ">"
    count, originals, translations = struct.unpack(order + "3I", data[8:20])
    texts = {}
    for n in range(count):
        length, offset = struct.unpack(order + "2I", data[originals + 8 * n:originals + 8 * n + 8])
        key = data[offset:offset + length]
        length, offset = struct.unpack(order + "2I",
                                       data[translations + 8 * n:translations + 8 * n + 8])
        value = data[offset:offset + length]
        # The first form of a plural entry; an entry with a context keeps its msgid alone.
        key = key.split(b"\0")[0].split(b"\x04")[-1].decode("utf-8", "replace")
        value = value.split(b"\0")[0].decode("utf-8", "replace")
        if key and value:
            texts[key] = value
    return texts

def po_string(text):
    text = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") \
        .replace("\t", "\\t").replace("\r", "\\r")
    return f'"{text}"'

def write_po(path, module, code, entries):
    with open(path, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
                f'"X-Module: {module}\\n"\n"X-Language-Code: {code}\\n"\n\n')
        for ident, english, text in entries:
            f.write(f"msgctxt {po_string(ident)}\nmsgid {po_string(english)}\n"
                    f"msgstr {po_string(text)}\n\n")

frame_english = {"IDS_LANGUAGE_NAME": "English", "IDS_LAYOUT_STYLE": "LTR", "IDS_OK": "OK",
                 "IDS_CANCEL": "Cancel", "IDS_YES": "Yes", "IDS_NO": "No", "IDS_HELP": "Help"}
frame_domain_ids = {"IDS_OK": "_OK", "IDS_CANCEL": "_Cancel", "IDS_YES": "_Yes",
                    "IDS_NO": "_No", "IDS_HELP": "_Help"}
rtl = {"ar", "fa", "he", "ug", "ur", "ps", "yi"}

for module, domain in domains:
    os.makedirs(f"{out}/Plugins/{module}", exist_ok=True)
    os.makedirs(f"{catalogs}/{module}", exist_ok=True)
    per_language = {l: read(l, domain) for l in languages}
    msgids = sorted({m for texts in per_language.values() if texts for m in texts
                     if storable(m) and storable(texts[m])})
    ids = {m: f"IDS_{module.upper()}_{n:05d}" for n, m in enumerate(msgids, 1)}
    english = [(ids[m], m, m) for m in msgids]
    if module == "XFramePlugin":
        english = [(i, t, t) for i, t in frame_english.items()] + english
    write_po(f"{catalogs}/{module}/{module}_en-us.po", module, "_en-us", english)
    for language, texts in per_language.items():
        if texts is None:
            continue
        entries = [(ids[m], m, t) for m, t in sorted(texts.items(), key=lambda e: ids.get(e[0], ""))
                   if m in ids and storable(t)]
        if module == "XFramePlugin":
            captions = read(language, ["gtk30"]) or {}
            frame = [("IDS_LANGUAGE_NAME", "English", name_of(language)),
                     ("IDS_LAYOUT_STYLE", "LTR",
                      "RTL" if language.split("_")[0].split("@")[0] in rtl else "LTR")]
            for ident, msgid in frame_domain_ids.items():
                if msgid in captions and storable(captions[msgid]):
                    frame.append((ident, frame_english[ident], captions[msgid].replace("_", "")))
            entries = frame + entries
        write_po(f"{catalogs}/{module}/{module}{code_of(language)}.po", module,
                 code_of(language), entries)

os.makedirs(f"{out}/Plugins/LocaleMgrPlugin", exist_ok=True)
everyone = [("English", "en-us")] + [(name_of(l), code_of(l)[1:]) for l in languages]
def attribute(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
with open(f"{out}/LangAreaForShort.xml", "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<zeltdoc>\n  <module>\n')
    for name, short in everyone:
        f.write(f'    <item lang="{attribute(name)}">{short}</item>\n')
    f.write("  </module>\n</zeltdoc>\n")
with open(f"{out}/Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml", "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<zeltdoc>\n  <common>\n    <LanguageList>\n')
    for name, _ in everyone:
        f.write(f'      <item name="{attribute(name)}"/>\n')
    f.write("    </LanguageList>\n  </common>\n</zeltdoc>\n")
with open(f"{out}/SysConfig.dat", "w", encoding="utf-8") as f:
    f.write("[language]\nname1=English\n")
print(f"{len(languages)} languages: {' '.join(languages)}", file=sys.stderr)
PYTHON

# English first in every module: the translations are written on top of it. A compiled catalog
# keeps no flags, so which messages are printf formats is not known: the translations are taken
# with their placeholders as they are (--allow-placeholder-changes).
for module_dir in "$catalogs"/*/; do
  module=$(basename "$module_dir")
  "$bin/langconv" import --root "$out" --untranslated omit "$module_dir/${module}_en-us.po" >/dev/null
done
find "$catalogs" -name '*.po' ! -name '*_en-us.po' -print0 | sort -z |
  xargs -0 -n 40 "$bin/langconv" import --root "$out" --untranslated omit \
    --allow-placeholder-changes >/dev/null 2>&1

files=$(find "$out/Plugins" -name '*.lang' | wc -l)
bytes=$(find "$out/Plugins" -name '*.lang' -printf '%s\n' | awk '{ s += $1 } END { print s }')
strings=$(find "$out/Plugins" -name '*.lang' -print0 | xargs -0 grep -o '<item ' | wc -l)
modules=$(find "$out/Plugins" -name '*.lang' -printf '%h\n' | sort -u | wc -l)
echo "tree $out: $modules modules, $files language files, $bytes bytes, $strings strings"
