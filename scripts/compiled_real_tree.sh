#!/usr/bin/env bash
# The compiled forms on the real tree (scripts/real_tree.sh): `langconv compile` of the whole
# tree timed, then every id of every file asked of the string cache with the forms in place and
# compared with the XML's text (bench/compiled_round_trip.cpp), then the same with a unit of a
# text damaged inside every form, where the cache must still answer as the XML does and
# langcheck must warn of every form.
#
#   scripts/compiled_real_tree.sh [OUT]   OUT: where the tree is built (build/bench/real-tree)
#
# Output: the compile's seconds and peak memory, the size of the language files and of the
# forms, and a line from the round trip for each pass; exit 1 when an answer differs or a damaged
# form goes unreported.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_missing.sh cmake ninja-build g++ libpugixml-dev libicu-dev time python3
cmake --preset bench >/dev/null
cmake --build --preset bench --target langconv langcheck localemgr_compiled_round_trip >/dev/null
bin=build/bench/bin
tree=${1:-build/bench/real-tree}
scripts/real_tree.sh "$tree" "$bin" >/dev/null 2>&1

sizes() { find "$tree" -name "$1" -printf '%s\n' | awk '{ s += $1 } END { printf "%.1f", s / 1e6 }'; }
timing=$(mktemp)
trap 'rm -f "$timing"' EXIT
/usr/bin/time -o "$timing" -f '%e s, peak %M KiB' "$bin/langconv" compile --root "$tree" >/dev/null
echo "langconv compile of the tree: $(cat "$timing")"
echo "language files $(sizes '*.lang') MB, compiled forms $(sizes '*.lang.lmc') MB"

"$bin/localemgr_compiled_round_trip" "$tree"

# A unit near the end of every form (inside its last texts) changed: the digests of the source
# and of the index still match, only the entry's own check can tell.
forms=$(find "$tree" -name '*.lang.lmc' | wc -l)
find "$tree" -name '*.lang.lmc' -print0 | xargs -0 python3 -c '
import sys
for path in sys.argv[1:]:
    data = bytearray(open(path, "rb").read())
    data[len(data) - 8] ^= 0x01
    open(path, "wb").write(data)'
echo -n "with every form damaged: "
"$bin/localemgr_compiled_round_trip" "$tree"
warned=$("$bin/langcheck" --root "$tree" --kind compiled-form --json |
  grep -c '"kind": "compiled-form", .*is damaged' || true)
echo "langcheck warns of $warned damaged forms of $forms"
((warned == forms))
