#!/usr/bin/env bash
# The staff report's screenshot for the README: sample logs of eight sessions
# over four weeks (made here, deterministically), the report that
# ondari-report writes from them, and headless Chromium's picture of it.
#
#   tools/screens/report_screenshot.sh [BUILD_DIR] [OUTPUT.png]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

build="${1:-$ONDARI_ROOT/build}"
out="${2:-$ONDARI_ROOT/docs/screens/report.png}"
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_report_shot.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Eight sessions; a later one gets more right, and anger, sadness and worry
# stay the hardest (as the research on older adults finds).
awk -v dir="$work" 'BEGIN {
    srand(53)
    game = "novari_53_emotion_recognition"
    split("happy sad angry surprised worried calm", moods, " ")
    split("woman man elder", people, " ")
    hard["angry"] = 0.25; hard["sad"] = 0.2; hard["worried"] = 0.2
    sessions = dir "/" game "_sessions.csv"; answers = dir "/" game "_answers.csv"
    printf "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score\r\n" > sessions
    printf "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds\r\n" > answers
    for (s = 1; s <= 8; s++) {
        day = 1 + (s - 1) * 3 + (s > 4); start = sprintf("2025-03-%02dT10:%02d:00", day, 5 + s)
        levels = (s % 3 == 0) ? 9 : 20; right = 0; wrong = 0; seconds = 0
        for (l = 1; l <= levels; l++) for (q = 1; q <= 5; q++) {
            m = moods[1 + int(rand() * 6)]
            count = (l <= 7) ? 3 : 4
            skill = 0.55 + s * 0.05 - hard[m] + (l > 14 ? -0.1 : 0)
            ok = rand() < skill
            chosen = m
            if (!ok) { do { chosen = moods[1 + int(rand() * 6)] } while (chosen == m) }
            opts = m ";" chosen
            if (chosen == m) opts = m ";" (m == "calm" ? "happy" : "calm")
            for (k = 3; k <= count; k++) { do { o = moods[1 + int(rand() * 6)] } while (index(";" opts ";", ";" o ";")); opts = opts ";" o }
            t = 2 + rand() * 5 + (ok ? 0 : 2); seconds += t + 1.2
            printf "%s,%s,2025-03-%02dT10:%02d:%02d,%d,%d,%s,%s,%s,%s,%d,%.1f\r\n", game, start, day, 5 + s + int(seconds / 60), int(seconds) % 60, l, q, people[1 + int(rand() * 3)], m, opts, chosen, ok, t >> answers
            if (ok) right++; else wrong++
        }
        status = (levels == 20) ? "completed" : "stopped"
        printf "%s,%s,%s,2025-03-%02dT10:%02d:%02d,%d,ko,0,%d,%d,0,0,%d\r\n", game, status, start, day, 5 + s + int(seconds / 60), int(seconds) % 60, int(seconds), right, wrong, right >> sessions
    }
}'
"$build/ondari-report" "$work" --output "$work/report.html" --no-open >/dev/null
mkdir -p "$(dirname "$out")"
chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
    --no-first-run --disable-sync --user-data-dir="$work/profile" --hide-scrollbars \
    --window-size=1100,2900 --screenshot="$out" "file://$work/report.html" 2>/dev/null
log "wrote $out"
