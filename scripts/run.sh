#!/usr/bin/env bash
# Builds ZANTREL and starts the desktop program. With no TI86.ROM or TI85.ROM
# in the current folder it runs our own demo ROM from the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target zantrel zantrel-headless demo_rom
if [ -f TI86.ROM ] || [ -f TI85.ROM ]; then
  exec "$root/build/ui/zantrel" "$@"
fi
echo "No TI86.ROM or TI85.ROM here: starting the demo ROM (put your own ROM in the folder you start from)."
cd "$root/build/demo"
exec "$root/build/ui/zantrel" "$@"
