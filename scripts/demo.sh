#!/usr/bin/env bash
# The tour: installs what is missing, builds the Linux target, stages a fresh install tree
# from the sample installation and shows what the plug-in does, through localehost.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --native >&2
cmake --preset linux >/dev/null
cmake --build --preset linux --target localehost LocaleMgrPlugin XMessageBox >/dev/null

tree=build/demo-tree
rm -rf "$tree"
mkdir -p "$tree/Plugins/LocaleMgrPlugin"
cp -R samples/install/. "$tree/"
cp build/linux/bin/localehost "$tree/"
cp build/linux/bin/LocaleMgrPlugin.so "$tree/Plugins/LocaleMgrPlugin/"
# The terminal message box asks when a switch involves the _ar-kw language.
cp build/linux/bin/XMessageBox.so "$tree/XMessageBox.so"

step() {
  printf '\n\033[1m$ localehost %s\033[0m\n' "$*"
  "$tree/localehost" "$@"
}

echo "Install tree: $tree (a fresh copy of samples/install)"
step info
step list
step get IDS_CANCEL
step get IDS_TITLE --module Editor
step get IDS_UNSAVED_CHANGES --module Editor
step --customize kiosk get IDS_TITLE --module Editor
step switch Deutsch
step info
step get IDS_CANCEL
step get IDS_TITLE --module Editor
step get IDS_UNSAVED_CHANGES --module Editor
step --device kiosk-small list
echo "(the small kiosk offers no Japanese and no Hebrew)"
step switch 日本語
step get IDS_CANCEL
echo "(Editor has no Japanese file: its English strings answer)"
step get IDS_TITLE --module Editor
step --json info
echo
echo "Switching to Arabic asks first (the terminal message box; with no terminal it answers"
echo "Cancel, which switches at once). OK only stores the choice for the next start."
step switch العربية
step info
