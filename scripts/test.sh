#!/usr/bin/env bash
# Installs what is missing, then configures, builds and tests the Linux shared object, the clang
# build (its thread-safety analysis as errors), the sanitizer build and the 32-bit Windows DLL
# (its tests under wine), runs the thread tests under ThreadSanitizer, builds the project as a
# user or a packager would (a plain Release build, GCC 12), then builds the fuzz targets and runs
# each for a bounded time (FUZZ_SECONDS, default 60), stopping at the first failure or finding.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
started=$SECONDS
stage="setup"

finish() {
  local status=$?
  local elapsed=$((SECONDS - started))
  if ((status == 0)); then
    printf '\n== test.sh: PASSED: linux, clang, asan and windows presets built and tested (the windows one for both C++ ABIs), windows-gnu built, thread tests clean under tsan, plain Release built, fuzz targets run (%ds)\n' "$elapsed"
  else
    printf '\n== test.sh: FAILED during %s (exit status %d, %ds)\n' "$stage" "$status" "$elapsed" >&2
  fi
}
trap finish EXIT

step() {
  stage="$1"
  shift
  printf '\n== %s\n' "$stage"
  "$@"
}

step "setup" "$ROOT/scripts/setup.sh"
for preset in linux clang asan windows; do
  step "configure ($preset)" cmake --preset "$preset"
  step "build ($preset)" cmake --build --preset "$preset"
  # The windows tests create their wine prefix first (fixture Wine.CreatePrefix).
  step "test ($preset)" ctest --preset "$preset" --output-on-failure
done

# The windows preset built and tested both flavours of the DLL; the preset that ships the GNU-ABI
# one must build too.
step "configure (windows-gnu)" cmake --preset windows-gnu
step "build (windows-gnu: the DLL)" cmake --build --preset windows-gnu --target LocaleMgrPlugin

# Lookups from many threads under ThreadSanitizer: the plug-in and the thread tests alone.
step "configure (tsan)" cmake --preset tsan
step "build (tsan)" cmake --build --preset tsan
step "test (tsan)" ctest --preset tsan --output-on-failure

# The plain build of the README, without a preset: the default generator and -O3. Warnings are
# errors here as in the presets, so that one seen only at -O3 is caught here, not by a user.
plain="$ROOT/build/plain-release"
step "configure (plain Release, GCC 12)" cmake -S "$ROOT" -B "$plain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=g++-12 -DLOCALEMGR_WERROR=ON
step "build (plain Release, GCC 12)" cmake --build "$plain" --parallel "$(nproc)"

step "configure (fuzz)" cmake --preset fuzz
step "build (fuzz)" cmake --build --preset fuzz
step "fuzz (${FUZZ_SECONDS:-60} s per target)" "$ROOT/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"
