#!/bin/sh
# Event throughput of libmorvane.so under kxhost: EVENTS host events into a
# script whose EventRaised calls DoAction once, every event delivered (the
# unload time limit is raised so none is dropped). The peer in the same run
# is Tambrel (libtambrel.so) with one JScript script doing the same: its
# EventRaised calls KX.DoAction once. Median of RUNS whole kxhost sessions.
#
#   bench/pascalplugin/event_throughput.sh [BUILD_DIR] [EVENTS] [RUNS]
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
events=${2:-200000}
runs=${3:-5}
kxhost=$build/host/kxhost
morvane=$build/pascalplugin/libmorvane.so
peer=$build/scripthost/libtambrel.so
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/Plugins"
cat > "$work/Plugins/script.txt" <<'PAS'
function EventRaised(EventType, EventData: String): String;
begin
  DoAction('Seen', EventData);
end;
begin
end.
PAS
cat > "$work/bench.js" <<'JS'
function EventRaised(eventType, eventData) {
  KX.DoAction("Seen", eventData);
}
JS
printf '[0]\nName=bench\nLanguage=JScript\nFileName=($PluginDir)/bench.js\nLogErr=0\nAmountErrorsToStop=25\n' \
  > "$work/Tambrel.config"
awk -v n="$events" 'BEGIN { for (i = 1; i <= n; i++) printf "Download\t%d\n", i }' > "$work/events.txt"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# one TAG PLUGIN: appends the wall seconds of a whole kxhost session
one() {
  start=$(date +%s%N)
  (cd "$work" && KX_MORVANE_UNLOAD_TIMEOUT=600 \
     "$kxhost" -q --plugin-dir "$work" --events events.txt "$2" > "$work/out")
  end=$(date +%s%N)
  echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }' >> "$work/$1"
  wc -l < "$work/out" > "$work/$1.count"
}

i=0
while [ "$i" -lt "$runs" ]; do
  one morvane "$morvane"
  one peer "$peer"
  i=$((i + 1))
done
seen=$(cat "$work/morvane.count")
[ "$seen" -eq "$events" ] || { echo "event_throughput: $seen of $events events reached the host" >&2; exit 1; }
m=$(median < "$work/morvane"); p=$(median < "$work/peer")
awk -v m="$m" -v p="$p" -v n="$events" 'BEGIN {
  printf "events: %d, each answered by one DoAction\n", n
  printf "  libmorvane.so   %.3f s   %.0f events/s\n", m, n / m
  printf "  libtambrel.so   %.3f s   %.0f events/s (JScript peer)\n", p, n / p
  printf "  events/s morvane / tambrel = %.2f\n", p / m }'
