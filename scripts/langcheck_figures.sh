#!/usr/bin/env bash
# langcheck on a real tree (scripts/real_tree.sh): how long its reports are, whether they are
# valid, how fast headless Chromium renders the page, and langcheck's time and peak memory
# against the bytes of the language files.
#
#   scripts/langcheck_figures.sh [TREE [BIN]]   TREE default build/real-tree (made when missing),
#                                               BIN default build/linux/bin
#
# Output: one line per figure, "name value unit". The last figures are langcheck --sources's
# peak memory against the bytes of the sources it reads (goal: at most 3x), on generated
# sources: a 30 MB table of numbers as resource compilers write it, 20 MB of short names, and
# 0.7 MB of ordinary code (langcheck's own), each less the peak of the same run without them.
set -euo pipefail
cd "$(dirname "$0")/.."

tree=${1:-build/real-tree}
bin=${2:-build/linux/bin}
scripts/install_missing.sh time python3 chromium
[[ -d $tree/Plugins ]] || scripts/real_tree.sh "$tree" "$bin" >&2
tree=$(cd "$tree" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lang_bytes=$(find "$tree/Plugins" -name '*.lang' -printf '%s\n' | awk '{ s += $1 } END { print s }')
echo "tree_language_files $(find "$tree/Plugins" -name '*.lang' | wc -l) files"
echo "tree_bytes $lang_bytes bytes"

# Time and peak memory of the plain text report (the median time of three runs).
times=()
for run in 1 2 3; do
  /usr/bin/time -f '%e %M' -o "$work/time" "$bin/langcheck" --root "$tree" >"$work/report.txt" || true
  read -r seconds kilobytes < <(tail -n 1 "$work/time")
  times+=("$seconds")
done
echo "langcheck_seconds $(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p) s"
echo "langcheck_peak_memory $((kilobytes * 1024)) bytes"
awk -v m=$((kilobytes * 1024)) -v b="$lang_bytes" 'BEGIN { printf "langcheck_memory_per_file_byte %.2f x\n", m / b }'

echo "text_lines $(wc -l <"$work/report.txt") lines"
echo "text_bytes $(wc -c <"$work/report.txt") bytes"
echo "text_summary_first $(sed -n 3p "$work/report.txt" | cut -c1-40)"
"$bin/langcheck" --root "$tree" --all >"$work/all.txt" || true
echo "text_all_lines $(wc -l <"$work/all.txt") lines"

"$bin/langcheck" --root "$tree" --json >"$work/report.json" || true
echo "json_bytes $(wc -c <"$work/report.json") bytes"
if python3 -c 'import json, sys; json.loads(open(sys.argv[1], "rb").read().decode("utf-8", "strict"))' \
  "$work/report.json" && python3 -m json.tool "$work/report.json" >/dev/null; then
  echo "json_valid yes"
else
  echo "json_valid NO"
fi
for report in report.txt all.txt; do
  python3 -c 'import sys; open(sys.argv[1], "rb").read().decode("utf-8", "strict")' "$work/$report" &&
    echo "utf8_valid_$report yes" || echo "utf8_valid_$report NO"
done

"$bin/langcheck" --root "$tree" --html "$work/report.html" || true
echo "html_bytes $(wc -c <"$work/report.html") bytes"
python3 -c 'import sys; open(sys.argv[1], "rb").read().decode("utf-8", "strict")' "$work/report.html" &&
  echo "utf8_valid_html yes" || echo "utf8_valid_html NO"
chromium=(chromium --headless --disable-gpu --disable-background-networking
  --disable-component-update --disable-sync --no-first-run --user-data-dir="$work/profile")
[[ $(id -u) -ne 0 ]] || chromium+=(--no-sandbox)
# A blank page first: the browser's own start-up, taken off the page's figures.
echo '<!DOCTYPE html><title>blank</title>' >"$work/blank.html"
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >"$work/out" 2>/dev/null
  end=$(date +%s%N)
  awk -v t=$((end - start)) 'BEGIN { printf "%.2f", t / 1e9 }'
}
echo "chromium_blank_dump_dom_seconds $(seconds "${chromium[@]}" --dump-dom "file://$work/blank.html") s"
echo "chromium_dump_dom_seconds $(seconds "${chromium[@]}" --dump-dom "file://$work/report.html") s"
echo "chromium_dump_dom_bytes $(wc -c <"$work/out") bytes"
echo "chromium_screenshot_seconds $(seconds "${chromium[@]}" --window-size=1280,2000 \
  --screenshot="$work/page.png" "file://$work/report.html") s"
if [[ -n ${LANGCHECK_SCREENSHOT:-} ]]; then cp "$work/page.png" "$LANGCHECK_SCREENSHOT"; fi

# --sources: peak memory over the bytes read.
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(1)
with open(work + "/table.h", "w") as f:
    f.write("static const unsigned char kData[] = {\n")
    for i in range(5_000_000):
        f.write("0x%02x," % random.randrange(256) + ("\n" if i % 16 == 15 else " "))
    f.write("};\n")
with open(work + "/names.cpp", "w") as f:
    f.write("a b " * 5_000_000)
PY
mkdir -p "$work/code"
for k in $(seq 60); do cp tools/langcheck/source_calls.cpp "$work/code/copy$k.cpp"; done
peak_kilobytes() {
  /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$work/time"
}
base=$(peak_kilobytes "$bin/langcheck" --root "$tree" --module XFramePlugin)
for source in table.h names.cpp code; do
  bytes=$(du -sb "$work/$source" | cut -f1)
  peak=$(peak_kilobytes "$bin/langcheck" --root "$tree" --module XFramePlugin --sources "$work/$source")
  echo "sources_${source%%.*}_bytes $bytes bytes"
  awk -v p="$peak" -v b0="$base" -v n="$bytes" -v s="${source%%.*}" \
    'BEGIN { printf "sources_%s_memory_per_byte %.2f x\n", s, (p - b0) * 1024 / n }'
done
