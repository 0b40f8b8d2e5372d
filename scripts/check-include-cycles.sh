#!/usr/bin/env bash
# Fails when the folders of src/ include each other in a cycle, and names the cycle; fails too
# when the user interface includes a service or crypto header, and names the file. A folder is
# src/<layer>/<folder>; a file directly under src/<layer>/ counts as the layer's own folder. Two
# folders that need each other can be neither built nor understood one at a time, and the
# knot only grows.
# Usage: scripts/check-include-cycles.sh [source root, default the src/ beside this script]
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"

# The top folders: an include whose first part is not one of them (a generated header, a
# library) has no folder here.
layers=$(find . -mindepth 1 -maxdepth 1 -type d -printf '%f ')

# "<folder of the including file> <folder of the included file>", once per pair of folders.
edges=$(grep -rE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . |
  awk -v layers="$layers" '
    function folder(path,   n, p) {
      n = split(path, p, "/")
      if (n >= 3) return p[1] "/" p[2]
      return (n == 2) ? p[1] : "(top)"
    }
    BEGIN { n = split(layers, l, " "); for (i = 1; i <= n; i++) known[l[i]] = 1 }
    {
      file = substr($0, 1, index($0, ":") - 1)
      sub(/^\.\//, "", file)
      line = substr($0, index($0, ":") + 1)
      match(line, /"[^"]+"/)
      included = substr(line, RSTART + 1, RLENGTH - 2)
      split(included, first, "/")
      if (included !~ /\// || !(first[1] in known)) next
      from = folder(file); to = folder(included)
      if (from != to) print from, to
    }' | sort -u)

# The user interface reaches secrets, the PIN and the keys through the state layer's flows and
# providers only, so that what a screen can do to them is written, and tested, in one place.
if [ -d presentation ]; then
  reach=$(grep -rnE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(data/services|core/crypto)/' presentation || true)
  if [ -n "$reach" ]; then
    echo "The user interface includes service or crypto headers (use a flow or provider of state/):" >&2
    printf '%s\n' "$reach" | sed 's/^/  /' >&2
    exit 1
  fi
fi

[ -n "$edges" ] || exit 0
# tsort orders the folders and reports every cycle it has to break on the way.
if ! report=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null); then
  echo "Include cycle between folders of $(pwd)/ (each includes the next, the last the first):" >&2
  printf '%s\n' "$report" |
    sed -n -e 's/^tsort: .*input contains a loop:$/cycle:/p' -e 's/^tsort: /  /p' >&2
  exit 1
fi
