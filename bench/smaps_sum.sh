#!/bin/sh
# Adds up a copy of /proc/PID/smaps by mapping (a library, [heap], anonymous memory, a file), the
# resident kB of each, largest first: where a program's memory is.
#   bench/smaps_sum.sh SMAPS [LINES]
awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"; sub(/.*\//, "", name) }
     /^Rss:/ { rss[name] += $2; total += $2 }
     END { for (n in rss) printf "%8d kB  %s\n", rss[n], n; printf "%8d kB  total\n", total }' "$1" |
    sort -rn | head -n "${2:-25}"
