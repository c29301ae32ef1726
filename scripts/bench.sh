#!/usr/bin/env bash
# The benchmark: installs what is missing, builds the bench preset, generates the install tree
# in the build folder (40 languages, XFramePlugin and a 5,000-string module, the gettext
# catalog and the ICU bundle of the same strings), puts the plug-in and the benchmark program
# into it and runs the program there, with langconv for the compiled forms' figures. Arguments go to the program (--rounds N, --sample-ms MS).
#
# Output: one line per figure, "name value unit", then the ratios and the targets, each
# marked met or NOT MET.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian packages, only those missing.
scripts/install_missing.sh cmake ninja-build g++ libpugixml-dev gettext icu-devtools libicu-dev locales

cmake --preset bench >/dev/null
cmake --build --preset bench --target localemgr_bench localemgr_bench_tree LocaleMgrPlugin langconv >/dev/null

build=build/bench
tree=$build/tree
rm -rf "$tree"
"$build/bin/localemgr_bench_tree" "$tree"

# The peers' files, compiled from the generated sources: a gettext catalog and an ICU bundle
# per language, and the locales for gettext, compiled into the build folder (LOCPATH) so that
# the system stays untouched.
data=$tree/bench-data
locales=$build/locales
mkdir -p "$data/icu" "$locales"
for locale in de_DE en_US; do
  language=${locale%_*}
  mkdir -p "$data/locale/$language/LC_MESSAGES"
  msgfmt -o "$data/locale/$language/LC_MESSAGES/workbench.mo" "$data/src/workbench_$language.po"
  genrb -q -e UTF-8 -d "$data/icu" "$data/src/$language.txt"
  if [[ ! -d $locales/$locale.UTF-8 ]]; then
    localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" >&2 || true
  fi
done
cp -R "$locales" "$data/locales"

mkdir -p "$tree/Plugins/LocaleMgrPlugin"
cp "$build/bin/LocaleMgrPlugin.so" "$tree/Plugins/LocaleMgrPlugin/"
cp "$build/bin/localemgr_bench" "$tree/"
exec "$tree/localemgr_bench" --langconv "$build/bin/langconv" "$@"
