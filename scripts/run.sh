#!/usr/bin/env bash
# Builds ZANTREL and starts the desktop program, passing on its arguments
# (a start folder or a ROM file). With none, and no TI86.ROM or TI85.ROM in
# the current folder, it runs our own demo ROM from the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target zantrel zantrel-headless demo_rom zantrel_data
if [ $# -eq 0 ] && ! ls | grep -qix 'ti8[56]\.rom'; then
  echo "No TI86.ROM or TI85.ROM here: starting the demo ROM (put your own ROM in the folder you start from, or name it: scripts/run.sh path/to/rom)."
  set -- "$root/build/demo"
fi
exec "$root/build/ui/zantrel" "$@"
