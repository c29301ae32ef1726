#!/usr/bin/env bash
# Installs what the two builds need on Debian 12 (bookworm) and fetches the pugixml source tree
# for the cross build. Idempotent: only what is missing is installed, and a machine that has
# everything is left alone within a second or so. Runs as root (apt-get).
#
#   scripts/setup.sh            everything: the Linux build, the Windows cross build and wine
#   scripts/setup.sh --native   only what the Linux build needs (the demo)
set -euo pipefail

native_only=false
if [[ "${1:-}" == "--native" ]]; then
  native_only=true
elif [[ $# -gt 0 ]]; then
  printf 'usage: %s [--native]\n' "$0" >&2
  exit 2
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="$ROOT/build/deps"
PUGIXML_VERSION=1.13
PUGIXML_DIR="$DEPS/pugixml-$PUGIXML_VERSION"
SRC_LIST=/etc/apt/sources.list.d/localemgr-deb-src
export DEBIAN_FRONTEND=noninteractive

# make: the plain build (cmake's default generator) beside the presets' Ninja.
# unicode-cldr-core: CLDR's plurals.xml, from which the build makes the plural rules table.
PACKAGES=(cmake ninja-build make g++ pkg-config libgtest-dev libgmock-dev libpugixml-dev
  unicode-cldr-core)
if ! $native_only; then
  # chromium: headless, for the test that renders langcheck's HTML page (skipped without it).
  # gettext, libxml2-utils: msgfmt, msggrep and xmllint check what langconv writes (skipped
  # without them); clang-14: the clang preset (its thread-safety analysis) and, with
  # libclang-rt-14-dev, the fuzz targets; python3: its json module reads the tools' JSON in the
  # tests (skipped without it); libicu-dev: ICU's plural rules, which the plural rules test holds
  # the library's against; translate-toolkit: pocount and xliff2po read the exported XLIFF 1.2
  # files (skipped without it); clang-tools-14 (clang-cl), lld-14 (lld-link) and llvm-14
  # (llvm-dlltool): the Windows DLL's MSVC-ABI boundary and the test host built with the MSVC
  # ABI; xvfb, xauth: a display for the Windows message box's dialog under wine.
  PACKAGES+=(libicu-dev clang-format g++-mingw-w64-i686 wine wine32:i386 tmux chromium gettext
    libxml2-utils clang-14 libclang-rt-14-dev python3 translate-toolkit clang-tools-14 lld-14
    llvm-14 xvfb xauth)
fi

log() { printf 'setup: %s\n' "$*"; }

installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

has_i386() { dpkg --print-foreign-architectures | grep -qx i386; }

# True when apt knows at least one source-package entry.
has_deb_src() {
  grep -Eqs '^[[:space:]]*Types:.*\bdeb-src\b' /etc/apt/sources.list.d/*.sources ||
    grep -Eqs '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list
}

# Adds deb-src entries mirroring the machine's binary entries: the deb822 list of a Debian
# image, or the one-line /etc/apt/sources.list of an older install.
add_deb_src() {
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed -E 's/^([[:space:]]*Types:[[:space:]]*)deb[[:space:]]*$/\1deb-src/' \
      /etc/apt/sources.list.d/debian.sources >"$SRC_LIST.sources"
    log "added $SRC_LIST.sources"
  elif [[ -f /etc/apt/sources.list ]] && grep -Eq '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list; then
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list >"$SRC_LIST.list"
    log "added $SRC_LIST.list"
  else
    log "no apt source list found to derive a deb-src entry from" >&2
    exit 1
  fi
}

need_root() {
  if [[ $EUID -ne 0 ]]; then
    log "missing: $*; run this script as root to install it" >&2
    exit 1
  fi
}

missing=()
for package in "${PACKAGES[@]}"; do
  installed "$package" || missing+=("$package")
done
need_source=false
$native_only || [[ -f "$PUGIXML_DIR/src/pugixml.cpp" ]] || need_source=true

if ((${#missing[@]} > 0)) || $need_source; then
  need_root "${missing[*]:-} ${need_source/true/pugixml source}"
  changed_lists=false
  if ! $native_only && ! has_i386; then
    dpkg --add-architecture i386
    changed_lists=true
  fi
  if $need_source && ! has_deb_src; then
    add_deb_src
    changed_lists=true
  fi
  # One update: needed for new packages, a new architecture or new source entries, and on a
  # fresh image whose package lists have never been fetched.
  if ((${#missing[@]} > 0)) || $changed_lists ||
    { $need_source && ! compgen -G '/var/lib/apt/lists/*_Sources*' >/dev/null; }; then
    log "apt-get update"
    apt-get update -qq
  fi
  if ((${#missing[@]} > 0)); then
    log "installing ${missing[*]}"
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  if $need_source; then
    log "fetching the pugixml $PUGIXML_VERSION source package"
    mkdir -p "$DEPS"
    (cd "$DEPS" && apt-get source -qq --download-only pugixml)
    tarball="$DEPS/pugixml_$PUGIXML_VERSION.orig.tar.gz"
    [[ -f "$tarball" ]] || { log "no $tarball after apt-get source" >&2; exit 1; }
    rm -rf "$PUGIXML_DIR"
    tar -xzf "$tarball" -C "$DEPS"
    [[ -f "$PUGIXML_DIR/src/pugixml.cpp" ]] || { log "$tarball has no src/pugixml.cpp" >&2; exit 1; }
  fi
fi

tools=(cmake ninja make g++)
$native_only || tools+=(clang-format clang++-14 i686-w64-mingw32-g++-posix i686-w64-mingw32-objdump
  wine /usr/lib/llvm-14/bin/clang-cl /usr/lib/llvm-14/bin/lld-link /usr/lib/llvm-14/bin/llvm-dlltool)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { log "$tool is still not on PATH" >&2; exit 1; }
done
log "everything is in place"
