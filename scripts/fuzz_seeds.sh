#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into DIR/<target>/ (default build/fuzz/seeds),
# from the sample installation the demo and the tests run on: its language files, its
# configuration with the short-form file and the fallback list, and its profile files with a
# section, key and value to write. The corpora are generated, never committed.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-$ROOT/build/fuzz/seeds}"
SAMPLE="$ROOT/samples/install"
SEP=$'\n--\n'

rm -rf "$OUT"
mkdir -p "$OUT"/{language_file_fuzz,language_config_fuzz,profile_fuzz,text_fuzz}

n=0
while IFS= read -r -d '' file; do
  n=$((n + 1))
  cp "$file" "$OUT/language_file_fuzz/sample-$n"
  cp "$file" "$OUT/text_fuzz/sample-$n"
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

for dir in "$OUT"/*/; do
  printf 'fuzz_seeds: %s: %d seeds\n' "$(basename "$dir")" "$(find "$dir" -type f | wc -l)"
done
