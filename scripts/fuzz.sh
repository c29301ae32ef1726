#!/usr/bin/env bash
# Runs every fuzz target of the fuzz preset (or the ones named) for SECONDS each, default 60,
# and fails on the first finding. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Each target starts from the seeds (scripts/fuzz_seeds.sh), the inputs of findings fixed
# earlier (fuzz/regressions/<target>/, committed, run first thing every time) and its corpus of
# earlier runs in build/fuzz/corpus/<target>/, which grows from run to run. A finding is written to
# build/fuzz/findings/<target>-crash-...; replay it with the target and the file name. Each
# program runs from a temporary directory of its own, because the library reads and writes
# its files beside the executable.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
SECONDS_EACH="${1:-60}"
shift || true
TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then
  # Every target the fuzz preset builds, as fuzz/CMakeLists.txt lists them.
  [[ -f "$BUILD/fuzz_targets.txt" ]] || { echo "fuzz: no $BUILD/fuzz_targets.txt; configure the fuzz preset" >&2; exit 1; }
  mapfile -t TARGETS <"$BUILD/fuzz_targets.txt"
fi

"$ROOT/scripts/fuzz_seeds.sh" "$BUILD/seeds" >/dev/null
mkdir -p "$BUILD/findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for target in "${TARGETS[@]}"; do
  [[ -x "$BUILD/bin/$target" ]] || { echo "fuzz: no $BUILD/bin/$target; build the fuzz preset" >&2; exit 1; }
  mkdir -p "$BUILD/corpus/$target" "$work/$target"
  cp "$BUILD/bin/$target" "$work/$target/"
  log="$work/$target.log"
  status=0
  corpora=("$BUILD/corpus/$target" "$BUILD/seeds/$target")
  [[ -d "$ROOT/fuzz/regressions/$target" ]] && corpora+=("$ROOT/fuzz/regressions/$target")
  (cd "$work/$target" && "./$target" -max_total_time="$SECONDS_EACH" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$BUILD/findings/$target-" \
    "${corpora[@]}") >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  if ((status != 0)); then
    tail -40 "$log" >&2
    printf 'fuzz: %s: FINDING after %s runs (exit status %d); input in %s\n' "$target" \
      "${runs:-?}" "$status" "$BUILD/findings/" >&2
    exit 1
  fi
  printf 'fuzz: %s: %s runs in %ss, no finding (corpus: %d inputs)\n' "$target" "${runs:-?}" \
    "$SECONDS_EACH" "$(find "$BUILD/corpus/$target" -type f | wc -l)"
done
