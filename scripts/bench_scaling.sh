#!/usr/bin/env bash
# The scaling figures: how the service's start-up grows with the number of configured language
# names, and how langcheck and langconv grow with the items of a language file written on one
# line. Builds the bench preset (Release, -O2), generates each tree in build/bench/scaling/ and
# times the programs on it, the median of --runs runs (default 3).
#
# Output: one line per figure, "name size seconds per-item", then the growth from each size to
# the next against the growth of the size (linear: about the same factor).
#   startup_config_names     localehost list, N names in LocaleMgrConfig.xml's common list
#   startup_sysconfig_names  localehost list, N names in SysConfig.dat (name1 ... nameN)
#   langcheck_one_line       langcheck on a module of N ids, English and German, one line each
#   langconv_export_one_line langconv export (PO and XLIFF) of the same tree
# The start-up figures are less the time of the same host on a tree without names
# (startup_no_names), which is mostly starting the process.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: scripts/bench_scaling.sh [--runs N]" >&2; exit 2 ;;
  esac
done

scripts/install_missing.sh cmake ninja-build g++ libpugixml-dev libicu-dev

cmake --preset bench >/dev/null
cmake --build --preset bench --target localemgr_scaling_tree LocaleMgrPlugin localehost \
  langcheck langconv >/dev/null

build=build/bench
bin=$build/bin
work=$build/scaling
rm -rf "$work"
mkdir -p "$work"

# Median wall time in seconds of running the command `runs` times (its output discarded; a
# failing command stops the script).
median_seconds() {
  local times=()
  for ((run = 0; run < runs; ++run)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.4f", t[int((NR + 1) / 2)] / 1e9 }'
}

# A tree with the host and the plug-in beside it, as the service finds its files.
host_tree() {
  local kind=$1 count=$2 dir=$work/$1-$2
  "$bin/localemgr_scaling_tree" "$kind" "$count" "$dir"
  mkdir -p "$dir/Plugins/LocaleMgrPlugin"
  cp "$bin/LocaleMgrPlugin.so" "$dir/Plugins/LocaleMgrPlugin/"
  cp "$bin/localehost" "$dir/"
  echo "$dir"
}

results=()
figure() {  # name size seconds
  local per
  per=$(awk -v t="$3" -v n="$2" 'BEGIN { printf "%.2f", t / n * 1e6 }')
  printf '%-26s %7d %9.4f s %9s us/item\n' "$1" "$2" "$3" "$per"
  results+=("$1 $2 $3")
}

base=$(median_seconds "$(host_tree config 0)/localehost" list)
printf '%-26s %7d %9.4f s\n' startup_no_names 0 "$base"
for kind in config sysconfig; do
  for count in 100 1000 10000; do
    seconds=$(median_seconds "$(host_tree "$kind" "$count")/localehost" list)
    figure "startup_${kind}_names" "$count" "$(awk -v a="$seconds" -v b="$base" \
      'BEGIN { d = a - b; printf "%.4f", (d > 0 ? d : 0) }')"
  done
done

for count in 20000 40000 80000; do
  dir=$work/oneline-$count
  "$bin/localemgr_scaling_tree" oneline "$count" "$dir"
  figure langcheck_one_line "$count" "$(median_seconds "$bin/langcheck" --root "$dir" --warn-only)"
  figure langconv_export_one_line "$count" \
    "$(median_seconds "$bin/langconv" export --root "$dir" --out "$dir/po")"
done

echo
echo "growth from one size to the next (linear: the time grows by the size's factor)"
declare -A last  # figure name -> "size seconds" of its previous line
for line in "${results[@]}"; do
  read -r name size seconds <<<"$line"
  if [[ -n ${last[$name]:-} ]]; then
    read -r size0 seconds0 <<<"${last[$name]}"
    awk -v name="$name" -v n0="$size0" -v n1="$size" -v t0="$seconds0" -v t1="$seconds" 'BEGIN {
        printf "%-26s %7d -> %-7d size x%-4g ", name, n0, n1, n1 / n0
        if (t0 < 0.001) print "time: the smaller one is under 1 ms, within the noise"
        else printf "time x%.1f\n", t1 / t0 }'
  fi
  last[$name]="$size $seconds"
done
