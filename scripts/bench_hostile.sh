#!/usr/bin/env bash
# The growth table of the tools under hostile input: each input at a size and at twice that
# size, and again at ten and twenty times, the median wall time of --runs runs (default 3) and
# the ratio of the two times (a step linear in the input: about 2; the goal: at most 2.5).
# Builds the bench preset (Release, -O2) and writes the inputs into build/bench/hostile/.
#
#   plural_chain_import    langconv import --dry-run of a PO file whose Plural-Forms expression
#                          is a chain 0+0+...+0 of N terms (refused beyond its size, read flat)
#   plural_chain_merge     langconv merge of the same file
#   sources_nested         langcheck --sources on N nested GetString( calls, closed
#   sources_unclosed       langcheck --sources on N lines of an unclosed GetString(
#   sources_member_get     langcheck --sources on N lines of ).Get(
#   variant_ids            langcheck on a module whose English file has N ids with distinct
#                          lower-case suffixes (IDS_T1_c1, IDS_T2_c2, ...)
#
# Output: "name size seconds", then per pair "name N -> 2N time xR ok|OVER".
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: scripts/bench_hostile.sh [--runs N]" >&2; exit 2 ;;
  esac
done

scripts/install_missing.sh cmake ninja-build g++ libpugixml-dev libicu-dev python3

cmake --preset bench >/dev/null
cmake --build --preset bench --target LocaleMgrPlugin langcheck langconv >/dev/null

bin=$PWD/build/bench/bin
work=$PWD/build/bench/hostile
rm -rf "$work"
mkdir -p "$work"
cp -r samples/install "$work/tree"

# Median wall time in seconds of running the command `runs` times (its output discarded; its
# exit status does not matter: a refusal is the expected answer to some inputs).
median_seconds() {
  local times=()
  for ((run = 0; run < runs; ++run)); do
    local start end
    start=$(date +%s%N)
    timeout 300 "$@" >/dev/null 2>&1 || (($? != 124)) || { echo "over 300 s: $*" >&2; exit 1; }
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.4f", t[int((NR + 1) / 2)] / 1e9 }'
}

# generate KIND N OUT: one hostile input.
generate() {
  python3 - "$@" <<'PY'
import os, shutil, sys
kind, n, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
if kind == "plural_chain":
    chain = "+".join(["0"] * n)
    open(out, "w").write(
        'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
        '"X-Module: Editor\\n"\n"X-Language-Code: _de-de\\n"\n'
        '"Plural-Forms: nplurals=2; plural=(n != 1)+' + chain + ';\\n"\n\n'
        'msgctxt "IDS_FILES_SELECTED"\nmsgid "%d file selected"\nmsgid_plural "%d files selected"\n'
        'msgstr[0] "%d Datei"\nmsgstr[1] "%d Dateien"\n')
elif kind == "sources_nested":
    open(out, "w").write("GetString(" * n + '"IDS_A"' + ")" * n + ";\n")
elif kind == "sources_unclosed":
    open(out, "w").write("GetString(\n" * n)
elif kind == "sources_member_get":
    open(out, "w").write(").Get(\n" * n)
elif kind == "variant_ids":
    shutil.copytree(sys.argv[4], out)
    english = os.path.join(out, "Plugins/Editor/Editor_en-us.lang")
    text = open(english, encoding="utf-8").read()
    items = "".join('    <item name="IDS_T%d_c%d">x</item>\n' % (i, i) for i in range(n))
    at = text.rfind("</module>")
    open(english, "w", encoding="utf-8").write(text[:at] + items + text[at:])
PY
}

results=()
figure() {  # name size seconds
  printf '%-22s %9d %9.4f s\n' "$1" "$2" "$3"
  results+=("$1 $2 $3")
}

for n in 200000 400000 2000000 4000000; do
  generate plural_chain "$n" "$work/chain-$n.po"
  cp "$work/chain-$n.po" "$work/merge-$n.po"
  figure plural_chain_import "$n" \
    "$(median_seconds "$bin/langconv" import --dry-run --root "$work/tree" "$work/chain-$n.po")"
  figure plural_chain_merge "$n" \
    "$(median_seconds "$bin/langconv" merge --root "$work/tree" "$work/merge-$n.po")"
done
for kind in sources_nested:3000 sources_unclosed:60000 sources_member_get:60000; do
  name=${kind%%:*} base=${kind#*:}
  for n in $base $((2 * base)) $((10 * base)) $((20 * base)); do
    generate "$name" "$n" "$work/$name-$n.cpp"
    figure "$name" "$n" \
      "$(median_seconds "$bin/langcheck" --root "$work/tree" --sources "$work/$name-$n.cpp")"
  done
done
for n in 30000 60000 300000 600000; do
  generate variant_ids "$n" "$work/variants-$n" "$work/tree"
  figure variant_ids "$n" "$(median_seconds "$bin/langcheck" --root "$work/variants-$n")"
  rm -rf "$work/variants-$n"
done

echo
echo "growth for twice the input (goal: at most x2.5)"
over=0
for ((k = 0; k + 1 < ${#results[@]}; ++k)); do
  read -r name size seconds <<<"${results[k]}"
  # The pairs are a size and its double, the same figure's lines two apart for the plural
  # chain (import and merge alternate) and one apart otherwise.
  for step in 1 2; do
    ((k + step < ${#results[@]})) || continue
    read -r name1 size1 seconds1 <<<"${results[k + step]}"
    [[ $name1 == "$name" && $size1 -eq $((2 * size)) ]] || continue
    verdict=$(awk -v t0="$seconds" -v t1="$seconds1" 'BEGIN { print (t1 / t0 <= 2.5 ? "ok" : "OVER") }')
    [[ $verdict == ok ]] || over=1
    awk -v name="$name" -v n0="$size" -v n1="$size1" -v t0="$seconds" -v t1="$seconds1" \
      -v v="$verdict" 'BEGIN { printf "%-22s %9d -> %-9d time x%.2f %s\n", name, n0, n1, t1 / t0, v }'
  done
done
exit "$over"
