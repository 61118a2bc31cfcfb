#!/usr/bin/env bash
# Builds the plug-in in Release, installs the bundle into ~/.vst3 and shows it
# working: the project's headless host loads the installed bundle and renders
# a short test signal through it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOVALEN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target TovalenHalvane_VST3 tovalen-host

bundle=$(find "$build" -type d -name 'TovalenHalvane.vst3' -path '*/VST3/*' | head -n 1)
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/TovalenHalvane.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "installed $HOME/.vst3/TovalenHalvane.vst3"
echo

"$build/host/tovalen-host" "$HOME/.vst3/TovalenHalvane.vst3"
