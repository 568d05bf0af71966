#!/usr/bin/env bash
# Prints the Debian source entries (deb822, Types: deb-src) that mirror this machine's own binary
# entries for its release: the same URIs, suites, components and keys, so a machine that uses its
# own mirror fetches the sources from it too. Nothing here names an address.
#
#   tools/apt-src-entries.sh [APT_DIR [CODENAME]]   (default /etc/apt and the release's codename)
#
# It reads APT_DIR/sources.list and APT_DIR/sources.list.d/*.list (one-line entries) and
# APT_DIR/sources.list.d/*.sources (deb822 stanzas, Enabled: no skipped), the files apt reads, and
# keeps the entries with a suite of the release (CODENAME, CODENAME-updates, CODENAME-security...).
set -euo pipefail
apt_dir=${1:-/etc/apt}
codename=${2:-}
if [ -z "$codename" ]; then
  . /etc/os-release
  codename=$VERSION_CODENAME
fi
shopt -s nullglob
lists=()
[ -f "$apt_dir/sources.list" ] && lists+=("$apt_dir/sources.list")
lists+=("$apt_dir"/sources.list.d/*.list)
stanzas=("$apt_dir"/sources.list.d/*.sources)

# One-line entries: deb [options] URI SUITE COMPONENT...
if [ ${#lists[@]} -gt 0 ]; then
  awk -v release="$codename" '
    function ours(s) { return s == release || index(s, release "-") == 1 }
    /^[ \t]*deb[ \t]/ {
      n = split($0, w, /[ \t]+/); i = (w[1] == "" ? 2 : 1) + 1; key = ""
      if (substr(w[i], 1, 1) == "[") {  # options, up to the closing bracket
        for (; i <= n; i++) {
          o = w[i]; gsub(/[][]/, "", o)
          if (o ~ /^signed-by=/) key = substr(o, 11)
          if (w[i] ~ /\]$/) { i++; break }
        }
      }
      uri = w[i]; suite = w[i + 1]; comps = ""
      for (j = i + 2; j <= n; j++) if (w[j] != "") comps = comps (comps == "" ? "" : " ") w[j]
      if (!ours(suite)) next
      printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uri, suite, comps
      if (key != "") printf "Signed-By: %s\n", key
      printf "\n"
    }' "${lists[@]}"
fi

# deb822 stanzas: the binary ones of the release, their fields as they are (a key given inline,
# on continuation lines, is kept whole).
if [ ${#stanzas[@]} -gt 0 ]; then
  awk -v release="$codename" '
    function ours(list,   n, s, k) {
      n = split(list, s, /[ \t]+/)
      for (k = 1; k <= n; k++) if (s[k] == release || index(s[k], release "-") == 1) return 1
      return 0
    }
    function emit() {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no" && ours(suites) && uris != "")
        printf "Types: deb-src\n%s\n\n", body
      types = ""; enabled = ""; suites = ""; uris = ""; body = ""; field = ""
    }
    FNR == 1 && NR > 1 { emit() }
    /^#/ { next }
    /^[ \t]*$/ { emit(); next }
    /^[ \t]/ { if (field != "types" && field != "enabled") body = body "\n" $0; next }
    {
      field = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
      sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
      if (field == "types") types = value
      else if (field == "enabled") enabled = value
      else {
        if (field == "suites") suites = value
        if (field == "uris") uris = value
        body = body (body == "" ? "" : "\n") $0
      }
    }
    END { emit() }' "${stanzas[@]}"
fi
