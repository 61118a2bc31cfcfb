#!/usr/bin/env bash
# Builds everything and runs every test through CTest. GUI tests need a
# display, so the run happens inside a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/tests
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)"

xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

# The tests and the validation run again under the sanitizers, with bounded
# fuzzing of the saved state in the same AddressSanitizer build.
scripts/sanitizers.sh
