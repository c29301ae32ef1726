#!/usr/bin/env bash
# The Windows DLL's size and start-up cost, under wine, as an MSVC-ABI host sees them: for the
# shipped DLL (MSVC-ABI boundary), the GNU-ABI flavour of the same build and, when given, any
# other LocaleMgrPlugin.dll (an older build, say). Needs the windows preset built.
#   scripts/bench_startup.sh [ROUNDS [OTHER_DLL]]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/windows"
ROUNDS="${1:-50}"
OTHER="${2:-}"
[[ "$ROUNDS" =~ ^[0-9]+$ ]] || { echo "bench_startup: ROUNDS must be a number" >&2; exit 2; }
PROGRAM="$BUILD/bin/localemgr_startup_msvc.exe"
[[ -f "$PROGRAM" ]] || { echo "bench_startup: build the windows preset first ($PROGRAM)" >&2; exit 1; }
[[ -z "$OTHER" || -f "$OTHER" ]] || { echo "bench_startup: no such file: $OTHER" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # name dll
  local tree="$work/$1"
  mkdir -p "$tree/Plugins/LocaleMgrPlugin"
  cp -r "$ROOT/samples/install/." "$tree/"
  cp "$PROGRAM" "$tree/"
  cp "$2" "$tree/Plugins/LocaleMgrPlugin/LocaleMgrPlugin.dll"
  local stripped="$work/$1.stripped.dll"
  i686-w64-mingw32-strip -o "$stripped" "$2"
  printf '%-10s %9d bytes (%d stripped)  ' "$1" "$(stat -c %s "$2")" "$(stat -c %s "$stripped")"
  "$BUILD/wine-run" "$tree/localemgr_startup_msvc.exe" "$ROUNDS" 2>/dev/null | tr -d '\r'
}

run msvc "$BUILD/bin/msvc/LocaleMgrPlugin.dll"
run gnu "$BUILD/bin/LocaleMgrPlugin.dll"
[[ -z "$OTHER" ]] || run other "$OTHER"
