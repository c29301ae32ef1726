#!/usr/bin/env bash
# langconv's memory and merge figures on the benchmark's tree (bench/generate_tree.cpp: two
# modules, 40 languages, 7,000 strings a language). Builds the bench preset, generates the tree
# in build/bench/langconv/ and runs each command once under /usr/bin/time -v.
#
# Output: one line per command, "name peak-KiB read-KiB peak/read seconds", where read is the
# bytes of the files the command works on (the module's files for export --module, the whole
# tree for a full export, the PO file and its module's English and German files for an import);
# version_only is the program's own floor (its read is 1 KiB: the ratio is its peak in KiB); then
# merge against msgmerge run on each file.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_missing.sh cmake ninja-build g++ libpugixml-dev libicu-dev gettext time bc

cmake --preset bench >/dev/null
cmake --build --preset bench --target localemgr_bench_tree langconv >/dev/null

bin=build/bench/bin
work=build/bench/langconv
rm -rf "$work"
mkdir -p "$work"
"$bin/localemgr_bench_tree" "$work/tree" >/dev/null
tree=$work/tree

kib() { echo $(( ($(cat "$@" | wc -c) + 1023) / 1024 )); }

# Runs the command under /usr/bin/time -v; prints "name peak read ratio seconds".
measure() {
  local name=$1 read=$2
  shift 2
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null
  local peak seconds
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
  awk -v n="$name" -v p="$peak" -v r="$read" -v s="$seconds" \
    'BEGIN { printf "%-28s %8d KiB %8d KiB %6.2fx %s\n", n, p, r, p / r, s }'
}

all=$(kib "$tree"/Plugins/*/*.lang)
workbench=$(kib "$tree"/Plugins/Workbench/*.lang)
strings=$(grep -c '<item ' "$tree"/Plugins/*/*.lang | awk -F: '{ s += $2 } END { print s }')
echo "tree: $(ls "$tree"/Plugins/*/*.lang | wc -l) files, $strings strings, $all KiB"
echo "command                          peak            read  ratio  wall"
measure export_all "$all" "$bin/langconv" export --root "$tree" --out "$work/out"
measure export_module_Workbench "$workbench" \
  "$bin/langconv" export --root "$tree" --out "$work/out-wb" --module Workbench
# One language's import: the PO file and the module's English and German files. A changed text,
# so that the file is edited and written.
po=$work/out/Workbench/Workbench_de-de.po
sed -i '0,/^msgstr "[^"]/s//msgstr "changed /' "$po"
de=$(kib "$po" "$tree/Plugins/Workbench/Workbench_de-de.lang" \
  "$tree/Plugins/Workbench/Workbench_en-us.lang")
measure import_one_po "$de" "$bin/langconv" import --root "$tree" "$po"
measure version_only 1 "$bin/langconv" --version

# merge: every Workbench PO file against langconv's template, by langconv and by msgmerge.
cp -r "$work/out/Workbench" "$work/ours"
cp -r "$work/out/Workbench" "$work/theirs"
start=$(date +%s.%N)
/usr/bin/time -v -o "$work/time.txt" "$bin/langconv" merge --root "$tree" "$work"/ours/*.po >/dev/null
ours=$(echo "$(date +%s.%N) - $start" | bc)
start=$(date +%s.%N)
for po in "$work"/theirs/*.po; do
  msgmerge --previous -q -o "$po" "$po" "$work/theirs/Workbench.pot"
done
theirs=$(echo "$(date +%s.%N) - $start" | bc)
files=$(ls "$work"/ours/*.po | wc -l)
awk -v o="$ours" -v t="$theirs" -v f="$files" \
  'BEGIN { printf "merge of %d PO files: langconv %.2f s, msgmerge on each %.2f s, ratio %.2fx\n", f, o, t, o / t }'
