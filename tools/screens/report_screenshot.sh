#!/usr/bin/env bash
# The staff report's pictures in docs/ (docs/logs_and_report.md), from a made-up centre's year
# up to today (bench/report/centre_logs.cpp at a small size):
#   docs/screens/report.png             on screen: the overview, one line per
#                                       person, and the first person's section
#   docs/screens/report_print_page.png  the first person's printed page, last
#                                       month: Chromium's PDF on A4, its second
#                                       page turned into a picture by pdftoppm
#   docs/screens/report_print_overview.png  the printout's first page
#
#   tools/screens/report_screenshot.sh [BUILD_DIR]     (needs ondari-report and centre_logs built)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
ensure_packages "${REPORT_TOOL_PACKAGES[@]}"

build="${1:-$ONDARI_ROOT/build-release}"
out="$ONDARI_ROOT/docs/screens"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_report_shot.XXXXXX")"
trap 'rm -rf "$work"' EXIT
chromium_flags=(--headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update
                --no-first-run --disable-sync --user-data-dir="$work/profile" --hide-scrollbars)

# The year up to today: the report's periods count from the day it is made.
"$build/centre_logs" "$work/logs" --sessions 700 --years 1 --places 3 --end "$(date +%F)"
(cd "$work" && "$build/ondari-report" logs --period all --output all.html --no-open >/dev/null)
(cd "$work" && "$build/ondari-report" logs --period last-month --output last.html --no-open >/dev/null)

mkdir -p "$out"
chromium "${chromium_flags[@]}" --window-size=1100,4200 --screenshot="$work/all.png" "file://$work/all.html" 2>/dev/null
# Down to the end of the first person's section.
convert "$work/all.png" -crop 1100x3900+0+0 +repage "$out/report.png"

chromium "${chromium_flags[@]}" --no-pdf-header-footer --print-to-pdf="$work/last.pdf" "file://$work/last.html" 2>/dev/null
pages=$(pdfinfo "$work/last.pdf" | awk '/^Pages:/ { print $2 }')
sections=$(grep -o '<section class="person"' "$work/last.html" | wc -l)
log "printout: $pages pages for the overview and $sections people"
pdftoppm -png -r 80 -f 1 -l 2 "$work/last.pdf" "$work/page"
convert "$(ls "$work"/page*1.png)" -bordercolor '#c0a4c4' -border 2 "$out/report_print_overview.png"
convert "$(ls "$work"/page*2.png)" -bordercolor '#c0a4c4' -border 2 "$out/report_print_page.png"
log "wrote $out/report.png, report_print_page.png and report_print_overview.png"
