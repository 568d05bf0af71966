#!/usr/bin/env bash
# tools/apt-src-entries.sh on a machine with a mirror of its own: every source entry comes from
# the machine's binary entries of its release (the mirror's URIs, suites, components and keys);
# disabled stanzas, source lines, other releases and third-party suites give none.
set -euo pipefail
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/sources.list.d"
cat >"$dir/sources.list" <<'LIST'
# the mirror, one line each
deb [arch=amd64 signed-by=/usr/share/keyrings/mirror.gpg] http://mirror.internal.example/debian bookworm main contrib
deb http://mirror.internal.example/debian-security bookworm-security main
deb-src http://elsewhere.example/debian bookworm main
deb http://mirror.internal.example/debian bullseye main
LIST
cat >"$dir/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://mirror.internal.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://disabled.example/debian
Suites: bookworm
Components: main
Enabled: no
SOURCES
cat >"$dir/sources.list.d/vendor.sources" <<'SOURCES'
Types: deb
URIs: https://vendor.example/apt
Suites: nodistro
Components: main
SOURCES
got=$("$script" "$dir" bookworm)
want='Types: deb-src
URIs: http://mirror.internal.example/debian
Suites: bookworm
Components: main contrib
Signed-By: /usr/share/keyrings/mirror.gpg

Types: deb-src
URIs: http://mirror.internal.example/debian-security
Suites: bookworm-security
Components: main

Types: deb-src
URIs: http://mirror.internal.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
if [ "$got" != "$want" ]; then
  echo "the source entries differ from the machine's own:"
  diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") || true
  exit 1
fi
echo "source entries from the machine's own: ok"
