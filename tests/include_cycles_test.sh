#!/usr/bin/env bash
# The include-cycle check on small source trees: it must pass a tree whose folders only look one
# way and must fail, naming the folders, on a cycle (else it would guard nothing), and fail,
# naming the file, on a screen that includes a service or crypto header.
set -uo pipefail
check=${1:?path of check-include-cycles.sh}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# case NAME EXPECTED_STATUS EXPECTED_TEXT FILE:INCLUDE...
case_() {
  local name=$1 want=$2 text=$3; shift 3
  rm -rf "${tree:?}"/*
  for entry in "$@"; do
    mkdir -p "$tree/$(dirname "${entry%%:*}")"
    echo "#include \"${entry#*:}\"" >> "$tree/${entry%%:*}"
  done
  local out status
  out=$("$check" "$tree" 2>&1) && status=0 || status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: status $status (want $want), output:"; echo "$out"
    failures=$((failures + 1))
  fi
}

case_ "one-way folders pass" 0 "" \
  core/net/a.cpp:core/util/b.h  data/db/c.cpp:core/net/a.h  data/db/c.cpp:data/db/d.h
case_ "two folders including each other" 1 $'  core/net\n  core/util' \
  core/net/a.cpp:core/util/b.h  core/util/b.cpp:core/net/a.h
case_ "a cycle through a layer's own files" 1 $'  core\n  core/net' \
  core/errors.cpp:core/net/a.h  core/net/a.cpp:core/errors.h
case_ "a cycle across layers" 1 "  ui/screens" \
  core/x/a.cpp:ui/screens/s.h  ui/screens/s.cpp:core/x/a.h
case_ "a screen reaching a crypto header" 1 "presentation/screens/x/s.cpp:1:" \
  presentation/screens/x/s.cpp:core/crypto/keys.h  state/flows/f.cpp:core/crypto/keys.h
case_ "a widget reaching a service header" 1 "presentation/widgets/w.h:1:" \
  presentation/widgets/w.h:data/services/auth_service.h
case_ "generated, library and local headers are not folders" 0 "" \
  core/x/a.cpp:generated/core/x/s.h  core/x/a.cpp:gtest/gtest.h  core/x/a.cpp:local.h

[ "$failures" -eq 0 ] && echo "include cycle check: all cases pass"
exit "$failures"
