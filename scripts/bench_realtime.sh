#!/usr/bin/env bash
# Real-time benchmark: how close a paced run comes to a real TI-86's speed,
# and what it costs the host.
#
#   scripts/bench_realtime.sh [--build DIR] [--seconds N] [--baseline HEADLESS] [--desktop PROGRAM]
#
# For the demo ROM (which halts between interrupts) and a ROM that never
# halts, the headless runner runs N seconds of calculator time at --speed 100
# and the script prints:
#   speed  achieved slices per second / 60, in % of a real TI-86
#          (wall time of the run less the time the program takes to start)
#   cpu    user + system time of the process, in % of one core
# Targets: speed 100 % +- 2 %; cpu under 5 % for the demo ROM, and under 5 %
# plus the emulation's own share (60 / unlimited slices per second) for the
# ROM that never halts.
# It also prints the slices per second at Unlimited, and, with --baseline,
# those of another build of the headless runner for comparison.
# --desktop PROGRAM runs the desktop program offscreen in run mode on the
# demo ROM twice, for 3 and 3 + N seconds of wall time, ends each run by
# SIGTERM, reads the demo ROM's interrupt counter from the state it saves on
# exit, and prints the interrupts per second of wall time (target 60 +- 3),
# the speed they make (in % of a real TI-86) and the cpu of the longer run,
# all measured from outside.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
seconds=5
baseline=""
desktop=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --baseline) baseline="$2"; shift 2 ;;
    --desktop) desktop="$(realpath "$2")"; shift 2 ;;  # started from another folder
    *) echo "bench_realtime.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done

headless="$build/app/zantrel-headless"
demo_dir="$build/demo"
busy_rom="$build/roms/on_key_test.rom"  # reads port 3 in a loop: never halts
for f in "$headless" "$demo_dir/TI86.ROM" "$busy_rom"; do
  [ -e "$f" ] || { echo "bench_realtime.sh: $f is missing; build zantrel-headless, demo_rom and zantrel_on_key_rom" >&2; exit 2; }
done
busy_dir="$(mktemp -d)"
times_file="$busy_dir/times"
trap 'rm -rf "$busy_dir"' EXIT
cp "$busy_rom" "$busy_dir/TI86.ROM"

now_ns() { date +%s%N; }

# run_timed CMD...: runs CMD, sets wall (s) and cpu (s, user + system).
run_timed() {
  local t0 t1
  t0=$(now_ns)
  /usr/bin/time -o "$times_file" -f "%U %S" "$@" >/dev/null 2>&1
  t1=$(now_ns)
  wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", (b - a) / 1e9 }')
  cpu=$(awk '{ printf "%.3f", $1 + $2 }' "$times_file")
}

# unlimited_rate PROGRAM DIR SLICES: slices per second at Unlimited (best of 3).
unlimited_rate() {
  local best=0 rate
  for _ in 1 2 3; do
    run_timed "$1" --dir "$2" run "$3"
    rate=$(awk -v n="$3" -v w="$wall" 'BEGIN { printf "%.0f", n / w }')
    [ "$rate" -gt "$best" ] && best=$rate
  done
  echo "$best"
}

# paced ROM_DIR NAME UNLIMITED_RATE: a short and a long paced run at 100 %;
# the speed comes from their difference, so that start-up does not count.
paced() {
  local short=61 long=$((seconds * 60 + 61)) short_wall
  run_timed "$headless" --dir "$1" --speed 100 run "$short"
  short_wall=$wall
  run_timed "$headless" --dir "$1" --speed 100 run "$long"
  awk -v name="$2" -v n="$((long - short))" -v w="$wall" -v s="$short_wall" -v c="$cpu" -v u="$3" 'BEGIN {
    speed = n / 60 / (w - s) * 100
    share = 60 / u * 100
    printf "%-18s speed %6.2f %%   cpu %5.2f %% of a core   (emulation share at 100 %%: %.2f %%)\n",
           name, speed, c / w * 100, share }'
}

echo "zantrel real-time benchmark: $seconds s of calculator time at 100 %"
demo_rate=$(unlimited_rate "$headless" "$demo_dir" 200000)
busy_rate=$(unlimited_rate "$headless" "$busy_dir" 3000)
paced "$demo_dir" "demo ROM" "$demo_rate"
paced "$busy_dir" "never-halting ROM" "$busy_rate"
echo "unlimited          demo ROM $demo_rate slices/s, never-halting ROM $busy_rate slices/s"
if [ -n "$baseline" ]; then
  echo "baseline           demo ROM $(unlimited_rate "$baseline" "$demo_dir" 200000) slices/s," \
       "never-halting ROM $(unlimited_rate "$baseline" "$busy_dir" 3000) slices/s"
fi

if [ -n "$desktop" ]; then
  # A copy of the demo folder whose DEFAULT.WKS (the headless runner's
  # defaults, startrun set) starts the desktop program in run mode; settings
  # of its own (empty) give it the default speed, 100 %.
  desk_dir="$busy_dir/desktop"
  mkdir -p "$desk_dir"
  cp "$demo_dir/TI86.ROM" "$desk_dir/"
  "$headless" --dir "$desk_dir" save DEFAULT.WKS >/dev/null
  printf '\001\000\000\000' | dd of="$desk_dir/DEFAULT.WKS" bs=1 seek=200 conv=notrunc status=none  # startrun
  clk=$(getconf CLK_TCK)

  # desktop_run SECONDS STATE: runs the desktop program offscreen for about
  # SECONDS of wall time, ends it by SIGTERM (it closes its window and saves
  # its state to STATE), and sets wall (s, from start to the signal), cpu
  # (s) and ticks (interrupts counted by the demo ROM). Each run has a data
  # folder of its own, so that neither resumes where the other ended.
  desktop_run() {
    local pid t0 t1 c
    (cd "$desk_dir" && XDG_CONFIG_HOME="$busy_dir/config" XDG_DATA_HOME="$2.data" XDG_RUNTIME_DIR="$busy_dir" QT_QPA_PLATFORM=offscreen exec "$desktop" --save-state-on-exit "$2" >/dev/null 2>&1) &
    pid=$!
    t0=$(now_ns)
    sleep "$1"
    c=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    t1=$(now_ns)
    kill -TERM "$pid"
    wait "$pid" || { echo "bench_realtime.sh: the desktop program failed" >&2; exit 1; }
    wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", (b - a) / 1e9 }')
    cpu=$(awk -v t="$c" -v k="$clk" 'BEGIN { printf "%.3f", t / k }')
    # The demo ROM counts interrupts at $C008 as four BCD digits, low byte
    # first. $C000 shows RAM offset 0; the .STA holds 76 bytes of registers,
    # then the image: two page latches (8 bytes) and memory by virtual
    # address, RAM from $40000.
    ticks=$(od -An -tu1 -j $((76 + 8 + 0x40000 + 8)) -N2 "$2" | awk '{
      lo = $1; hi = $2
      print (int(hi / 16) * 10 + hi % 16) * 100 + int(lo / 16) * 10 + lo % 16 }')
  }

  short=3
  long=$((seconds + short))
  desktop_run "$short" "$busy_dir/short.sta"
  w1=$wall n1=$ticks
  desktop_run "$long" "$busy_dir/long.sta"
  # Start-up and the first interrupts cancel out in the difference.
  awk -v w1="$w1" -v n1="$n1" -v w2="$wall" -v n2="$ticks" -v c="$cpu" 'BEGIN {
    rate = (n2 - n1) / (w2 - w1)
    printf "desktop demo ROM   speed %6.2f %%   cpu %5.2f %% of a core (start-up included)\n", rate / 60 * 100, c / w2 * 100
    printf "desktop interrupts %6.2f per second of wall time (target 60 +- 3; %d in %.2f s, %d in %.2f s)\n",
           rate, n1, w1, n2, w2 }'
fi