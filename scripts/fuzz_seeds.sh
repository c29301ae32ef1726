#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into DIR/<target>/ (default build/fuzz/seeds),
# from the sample installation the demo and the tests run on: its language files, its
# configuration with the short-form file and the fallback list, its profile files with a
# section, key and value to write, and its PO and XLIFF files as langconv exports them (with
# the forms translation tools write beside them; for import_fuzz behind the byte that names the
# format, with catalogues aimed at the links and odd files of its tree). The corpora are
# generated, never committed.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-$ROOT/build/fuzz/seeds}"
SAMPLE="$ROOT/samples/install"
SEP=$'\n--\n'

rm -rf "$OUT"
mkdir -p "$OUT"/{language_file_fuzz,compiled_form_fuzz,language_config_fuzz,profile_fuzz,text_fuzz}
mkdir -p "$OUT"/{po_fuzz,xliff_fuzz,import_fuzz,plural_forms_fuzz,source_calls_fuzz}

n=0
while IFS= read -r -d '' file; do
  n=$((n + 1))
  cp "$file" "$OUT/language_file_fuzz/sample-$n"
  cp "$file" "$OUT/text_fuzz/sample-$n"
  # The document as it is, and with a byte of its form damaged twice, resealed once.
  cp "$file" "$OUT/compiled_form_fuzz/sample-$n"
  { cat "$file"; printf '%s\x50\x00\x01\x01\x90\x00\x80\x00' "$SEP"; } \
    >"$OUT/compiled_form_fuzz/sample-$n-damaged"
done < <(find "$SAMPLE" -name '*.lang' -print0 | sort -z)

config="$SAMPLE/Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml"
short="$SAMPLE/LangAreaForShort.xml"
sys="$SAMPLE/SysConfig.dat"
{ cat "$config"; printf '%s' "$SEP"; cat "$short"; printf '%s' "$SEP"; cat "$sys"; } \
  >"$OUT/language_config_fuzz/sample"
{ printf '%s' "$SEP"; cat "$short"; printf '%s' "$SEP"; cat "$sys"; } \
  >"$OUT/language_config_fuzz/fallback-list"
cp "$short" "$OUT/text_fuzz/short-forms"

# A RunInfo.ini as a switch finds it, and the fallback list, each with a write to make. The
# first byte tells profile_fuzz how to store the file: \0 as it is, \1 UTF-16 little-endian
# and \2 big-endian with a byte-order mark, \3 little-endian without one, +4 an odd last byte.
runinfo=$'; chosen by the user\r\n[window]\r\nx=10\r\n\r\n[language]\r\nactive=_de-de\r\n'
printf '\0%s%s%s%s%s%s%s' "$runinfo" "$SEP" language "$SEP" active "$SEP" _ar-kw \
  >"$OUT/profile_fuzz/switch"
printf '\0%s%s%s%s%s%s%s' "$runinfo" "$SEP" other "$SEP" key "$SEP" '"quoted value"' \
  >"$OUT/profile_fuzz/new-section"
{ printf '\0'; cat "$sys"; printf '%s%s%s%s%s%s' "$SEP" language "$SEP" name9 "$SEP" Korean; } \
  >"$OUT/profile_fuzz/sysconfig"
# The same in UTF-16, as Notepad saves it; one with unpaired surrogates (\xED\xA0\x80 stands for
# U+D800) and an odd last byte.
printf '\1%s%s%s%s%s%s%s' "$runinfo" "$SEP" language "$SEP" active "$SEP" _ar-kw \
  >"$OUT/profile_fuzz/switch-utf16le"
printf '\2%s%s%s%s%s%s%s' "$runinfo" "$SEP" other "$SEP" key "$SEP" $'\xC3\xA9t\xC3\xA9' \
  >"$OUT/profile_fuzz/new-section-utf16be"
printf '\5%s%s%s%s%s%s%s' $'[language]\r\nx=\xED\xA0\x80\r\nactive=_de-de\r\ny=\xED\xB0\x80' \
  "$SEP" language "$SEP" active "$SEP" _ar-kw >"$OUT/profile_fuzz/surrogates-odd-byte-utf16le"
printf '\3%s%s%s%s%s%s%s' "$runinfo" "$SEP" language "$SEP" active "$SEP" _ar-kw \
  >"$OUT/profile_fuzz/switch-utf16le-without-mark"
printf '%s' "$runinfo" >"$OUT/text_fuzz/runinfo"

# PO and XLIFF files: the sample installation exported by the fuzz build's langconv.
LANGCONV="$ROOT/build/fuzz/bin/langconv"
if [[ -x "$LANGCONV" ]]; then
  exported="$(mktemp -d)"
  "$LANGCONV" export --root "$SAMPLE" --out "$exported" >/dev/null
  n=0
  while IFS= read -r -d '' file; do
    n=$((n + 1))
    case "$file" in
      *.xlf)
        cp "$file" "$OUT/xliff_fuzz/export-$n"
        { printf '\1'; cat "$file"; } >"$OUT/import_fuzz/export-$n"
        ;;
      *)
        cp "$file" "$OUT/po_fuzz/export-$n"
        { printf '\0'; cat "$file"; } >"$OUT/import_fuzz/export-$n"
        ;;
    esac
  done < <(find "$exported" -type f -print0 | sort -z)
  rm -rf "$exported"
else
  echo "fuzz_seeds: no $LANGCONV (build the fuzz preset): PO and XLIFF seeds only by hand" >&2
fi
header=$'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"X-Module: Editor\\n"\n"X-Language-Code: _de-de\\n"\n\n'
printf '%s' "$header" '# translator
#. extracted
#: src/editor.c:10 src/menu.c:20
#, fuzzy, c-format, no-wrap
#| msgctxt "IDS_MENU_OPEN"
#| msgid "&Open"
msgctxt "IDS_MENU_OPEN"
msgid "&Open..."
msgstr "" "&Öffnen" "...\n"
"\t\"\\\101\x42\303\251"

#~
#~| msgid "old"
#~ msgctxt "IDS_GONE"
#~ msgid "Gone"
#~ msgstr "Weg"
' >"$OUT/po_fuzz/comments-and-forms"
xliff_start='<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:2.0" version="2.0" srcLang="en-US" trgLang="de-DE">
 <file id="Editor" original="Plugins/Editor/Editor_de-de.lang">'
printf '%s%s' "$xliff_start" '
  <group id="g1"><group id="g2">
   <unit id="IDS_TITLE" name="IDS&#9;TITLE"><notes><note category="x">n</note></notes>
    <segment state="translated"><source>Text <pc id="1">Editor</pc></source>
     <target>Text<mrk id="m" translate="no"><pc id="2">editor</pc></mrk>&amp;&lt;&#x1F600;<cp hex="000B"/><![CDATA[<b>]]></target></segment>
    <ignorable><source> </source></ignorable>
   </unit>
  </group></group>
  <!-- comment --><?pi data?>
 </file>
</xliff>
' >"$OUT/xliff_fuzz/groups-and-inline"

# Catalogues for import_fuzz's tree: a language file linked to another one in the tree, one
# linked out of it, a dangling link each way, a file in other letter case, an unusable file, a
# module folder linked out of the tree and one without files; translated, fuzzy, untranslated
# and obsolete entries.
import_po() {  # MODULE CODE
  printf '\0%s' 'msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"X-Module: '"$1"'\n"
"X-Language-Code: '"$2"'\n"

msgctxt "IDS_TITLE"
msgid "Text Editor"
msgstr "Neu\tund \"anders\"\\n"

#, fuzzy
msgctxt "IDS_MENU_OPEN"
msgid "&Open..."
msgstr "Unsicher"

msgctxt "IDS_MENU_SAVE"
msgid "&Save"
msgstr ""

msgctxt "IDS_NEW"
msgid "New"
msgstr "Neu &amp; <b>"

#~ msgctxt "IDS_GONE"
#~ msgid "Gone"
#~ msgstr "Weg"
'
}
for target in Editor:_de-de Editor:_es-es Editor:_xx-yy Editor:_nl-nl Editor:_sv-se Editor:_it-it \
  Editor:_ko-kr Linked:_de-de Fresh:_de-de XFramePlugin:_qps-ploc; do
  import_po "${target%%:*}" "${target#*:}" >"$OUT/import_fuzz/${target/:/}"
done
printf '\1%s%s' "$xliff_start" '
  <unit id="IDS_TITLE"><segment state="translated"><source>Text Editor</source>
   <target>Neu<pc id="1">&amp;</pc><cp hex="000B"/></target></segment></unit>
  <unit id="IDS_MENU_OPEN"><segment state="initial"><source>&amp;Open</source>
   <target>Unsicher</target></segment></unit>
 </file>
</xliff>
' >"$OUT/import_fuzz/xliff-inline-and-initial"

# Plural-Forms expressions as gettext's documentation and msginit write them, and a few odd ones.
n=0
while IFS= read -r expression; do
  n=$((n + 1))
  printf '%s' "$expression" >"$OUT/plural_forms_fuzz/expression-$n"
done <<'EXPRESSIONS'
0
n != 1
n > 1
(n == 1) ? 0 : 1
n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2
n==1 ? 0 : n==2 ? 1 : 2
n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2
n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2
(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2
n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2
n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3
n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5
!(n % 10) + n / 0
((((n))))
EXPRESSIONS

# C and C++ sources: the project's own host code, the host layer, and the lookups the tests
# write (comments, literals, raw strings, directives, continued lines).
n=0
while IFS= read -r -d '' file; do
  n=$((n + 1))
  cp "$file" "$OUT/source_calls_fuzz/source-$n"
done < <(find "$ROOT/tools/localehost" "$ROOT/include/LocaleMgr" "$ROOT/samples" \
  \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 | sort -z)
printf '%s' '#define A(x) \
 f(x) /* c */
auto h = a.Module(u8"M"); h->Get(LM_TEXT("IDS_" "A")); h.Plural("IDS_N", n);
s->GetString(L"\x41\u00e9\101\
", R"d(raw)" )d", nullptr); // e
if (n) return Text(L"Demo", "IDS_R"); x.String(u8"IDS_S", 1.5e+3); /* open' \
  >"$OUT/source_calls_fuzz/constructs"

for dir in "$OUT"/*/; do
  printf 'fuzz_seeds: %s: %d seeds\n' "$(basename "$dir")" "$(find "$dir" -type f | wc -l)"
done
