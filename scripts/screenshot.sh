#!/usr/bin/env bash
# Remakes docs/editor.png: the project's host loads the built plug-in, opens
# its editor in a real window on a virtual X server the size of the editor,
# processes a looping test signal meanwhile, and ImageMagick saves the screen.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

if ! command -v import >/dev/null; then
    echo "installing: imagemagick"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
fi

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOVALEN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target TovalenHalvane_VST3 tovalen-screenshot

mkdir -p docs
xvfb-run -a -s "-screen 0 900x600x24" "$build/host/tovalen-screenshot" docs/editor.png
