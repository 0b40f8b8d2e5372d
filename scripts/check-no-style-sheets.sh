#!/usr/bin/env bash
# Fails when a source file sets a Qt style sheet, and names the file and line. The look is drawn
# by BaseStyle from the palette; one style sheet anywhere puts every widget under Qt's rule
# engine again (polish, reparenting and painting all go through it), which is what made the
# start slow.
# Usage: scripts/check-no-style-sheets.sh [source root, default the src/ beside this script]
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"
if hits=$(grep -rnE --include='*.h' --include='*.cpp' 'setStyleSheet[[:space:]]*\(' .); then
  echo "style sheets set (draw the look in BaseStyle, or give the widget a property it reads):"
  echo "$hits"
  exit 1
fi
