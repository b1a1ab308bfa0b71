#!/usr/bin/env bash
# ondari-report --xlsx over small logs: LibreOffice opens the workbook
# headless and turns each sheet back into CSV, and every figure of it must
# match the report's own summary JSON; text cells are text, the numbers
# numbers and the times times.
#
#   workbook_test.sh <ondari-report executable>
set -uo pipefail

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 <ondari-report>" >&2
    exit 2
fi
report_program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
for tool in soffice /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "FAIL setup: $tool is missing"; echo "0 passed, 1 failed"; exit 1; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/ondari_workbook.XXXXXX")"
trap 'rm -rf "$work"' EXIT
logs="$work/logs"
mkdir -p "$logs"

readonly G="novari_53_emotion_recognition"
crlf() { printf '%s\r\n' "$@"; }
crlf "started_at,player" "2025-03-03T10:00:00,김순자" "2025-03-05T10:00:00,\"박영자, 2층\"" >"$logs/${G}_players.csv"
crlf "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score" \
    "$G,stopped,2025-03-03T10:00:00,2025-03-03T10:06:40,400,ko,0,4,2,0,0,4" \
    "$G,completed,2025-03-05T10:00:00,2025-03-05T10:25:00,1500,ko,0,2,1,0,0,2" \
    "$G,stopped,2025-03-06T09:00:00,2025-03-06T09:00:20,20,ko,0,1,0,0,0,1" >"$logs/${G}_sessions.csv"
# Three-way questions at level 1, four-way ones at level 8; a guest's row has no player column.
crlf "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player" \
    "$G,2025-03-03T10:00:00,2025-03-03T10:00:05,1,1,woman,sad,sad;happy;calm,sad,1,3.0,김순자" \
    "$G,2025-03-03T10:00:00,2025-03-03T10:00:12,1,2,man,worried,worried;sad;calm,sad,0,6.0,김순자" \
    "$G,2025-03-03T10:00:00,2025-03-03T10:00:15,1,3,elder,happy,happy;angry;calm,happy,1,1.5,김순자" \
    "$G,2025-03-03T10:00:00,2025-03-03T10:00:19,1,4,woman,angry,angry;worried;sad,angry,1,2.5,김순자" \
    "$G,2025-03-03T10:00:00,2025-03-03T10:00:22,1,5,man,calm,calm;sad;happy,sad,0,2.0,김순자" \
    "$G,2025-03-03T10:00:00,2025-03-03T10:00:30,2,1,elder,surprised,surprised;happy;worried,surprised,1,4.0,김순자" \
    "$G,2025-03-05T10:00:00,2025-03-05T10:00:08,8,1,man,worried,worried;sad;calm;happy,worried,1,7.0,\"박영자, 2층\"" \
    "$G,2025-03-05T10:00:00,2025-03-05T10:00:12,8,2,elder,happy,happy;sad;calm;angry,happy,1,2.0,\"박영자, 2층\"" \
    "$G,2025-03-05T10:00:00,2025-03-05T10:00:20,8,3,woman,sad,sad;worried;calm;angry,worried,0,5.5,\"박영자, 2층\"" \
    "$G,2025-03-06T09:00:00,2025-03-06T09:00:05,1,1,woman,calm,calm;happy;sad,calm,1,3.0" >"$logs/${G}_answers.csv"

"$report_program" "$logs" --no-open --period all --output "$work/report.html" --xlsx "$work/한글 이름.xlsx" \
    >"$work/out.txt" 2>&1
check_status report_and_workbook "$?" "$(cat "$work/out.txt")"
check_status no_part_file_left "$([ ! -e "$work/한글 이름.xlsx.part" ]; echo $?)" "the .part file is still there"

# Every sheet to its own CSV file (the filter's last field, -1), every text
# cell in quotes, the cells' values rather than their shown form.
mkdir -p "$work/csv"
(cd "$work" && HOME="$work/home" timeout 180 soffice -env:UserInstallation="file://$work/profile" --headless \
    --norestore --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false,false,-1' \
    --outdir "$work/csv" "$work/한글 이름.xlsx" >"$work/soffice.txt" 2>&1)
check_status libreoffice_opens_it "$(ls "$work/csv"/*.csv >/dev/null 2>&1; echo $?)" "$(cat "$work/soffice.txt")"

sed -n 's|.*<script type="application/json" id="ondari-summary">\(.*\)</script>.*|\1|p' "$work/report.html" \
    >"$work/summary.json"
/usr/bin/python3 - "$work/summary.json" "$work/csv" "한글 이름" <<'PY'
import json, math, os, re, sys

summary = json.load(open(sys.argv[1], encoding="utf-8"))
folder, stem = sys.argv[2], sys.argv[3]
failures = []

checks = 0

def check(name, ok, why=""):
    global checks
    checks += 1
    if not ok:
        print(f"FAIL {name}: {why}")
        failures.append(name)

def read_sheet(sheet):
    """Rows of (value, quoted) pairs: LibreOffice quoted the text cells only."""
    text = open(os.path.join(folder, f"{stem}-{sheet}.csv"), encoding="utf-8").read()
    rows, row, field, quoted, i = [], [], "", False, 0
    while i < len(text):
        ch = text[i]
        if ch == '"' and field == "" and not quoted:
            end = i + 1
            while True:
                end = text.index('"', end)
                if text[end + 1:end + 2] == '"':
                    end += 2
                    continue
                break
            field, quoted, i = text[i + 1:end].replace('""', '"'), True, end + 1
            continue
        if ch in ",\n":
            row.append((field, quoted))
            field, quoted = "", False
            if ch == "\n":
                rows.append(row)
                row = []
        elif ch != "\r":
            field += ch
        i += 1
    return rows

sheets = {name: read_sheet(name) for name in ("사람", "한 판", "확인", "답")}
headers = {name: [v for v, _ in rows[0]] for name, rows in sheets.items()}
check("korean_headers", headers["사람"][:3] == ["이름", "한 판", "끝까지 한 판"] and headers["답"][0] == "이름",
      repr(headers))

def rows_of(sheet):
    head = headers[sheet]
    return [{head[i]: cell for i, cell in enumerate(row)} for row in sheets[sheet][1:]]

def number(cell, what):
    value, quoted = cell
    if quoted or value == "":
        check(what, False, f"{cell!r} is not a number")
        return None
    return float(value)

def same(name, cell, expected, tolerance=1e-9):
    if expected is None:
        check(name, cell[0] == "", f"{cell!r} where the summary has nothing")
        return
    got = number(cell, name)
    if got is not None:
        check(name, math.isclose(got, expected, rel_tol=tolerance, abs_tol=tolerance), f"{got} != {expected}")

people = {row["이름"][0]: row for row in rows_of("사람")}
check("a_row_per_person_and_everyone", sorted(people) == sorted([p["name"] for p in summary["people"]] + ["모두"]),
      repr(sorted(people)))
for person in summary["people"] + [dict(summary, name="모두")]:
    row, n = people.get(person["name"]), person["name"]
    if row is None:
        continue
    check(f"{n}: name_is_text", row["이름"][1])
    same(f"{n}: sessions", row["한 판"], person["sessions"]["total"])
    same(f"{n}: completed", row["끝까지 한 판"], person["sessions"]["completed"])
    same(f"{n}: stopped", row["중간에 멈춘 판"], person["sessions"]["stopped"])
    same(f"{n}: answers", row["답한 문항"], person["answers"]["total"])
    same(f"{n}: correct", row["맞힌 문항"], person["answers"]["correct"])
    same(f"{n}: percent", row["맞힌 비율(%)"], person["answers"]["percent_correct"])
    same(f"{n}: minutes", row["훈련한 시간(분)"], person["seconds_played"] / 60)
    same(f"{n}: answer_rows", row["문항별 기록의 답"], person["answer_rows"])
    ci = person["ci95"] or [None, None]
    same(f"{n}: ci95_low", row["95% 신뢰구간 아래(%)"], ci[0])
    same(f"{n}: ci95_high", row["95% 신뢰구간 위(%)"], ci[1])
    same(f"{n}: p_chance", row["짐작으로 이만큼 맞힐 확률"], person["p_chance"], 1e-3)  # four digits in the summary
    same(f"{n}: chance_percent", row["짐작으로 맞는 비율(%)"], person["chance_percent"])
    for mood in person["per_mood"]:
        same(f"{n}: {mood['mood']}_percent", row[mood["label"] + " 맞힌 비율(%)"], mood["percent_correct"])
        same(f"{n}: {mood['mood']}_hu", row[mood["label"] + " 비편향 적중률(Hu)"], mood["hu"], 5e-4)
    last = row["마지막으로 한 날"]
    check(f"{n}: last_played_is_a_date", not last[1] and last[0] == (person["last_played"] or "")[:10], repr(last))

# Every session of the period, oldest first; its times are times, not text.
sessions = rows_of("한 판")
check("every_session", len(sessions) == summary["sessions"]["total"], f"{len(sessions)} rows")
stamp = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$")
check("session_times_are_times", all(not s["시작한 때"][1] and stamp.match(s["시작한 때"][0]) for s in sessions),
      repr([s["시작한 때"] for s in sessions]))
for s in summary["people"]:
    for one in s["per_session"]:
        match = [r for r in sessions if r["시작한 때"][0] == one["started_at"].replace("T", " ")]
        check(f"session {one['started_at']}", len(match) == 1 and match[0]["이름"][0] == s["name"]
              and float(match[0]["맞힌 문항"][0]) == one["correct"]
              and float(match[0]["걸린 시간(초)"][0]) == one["duration_seconds"], repr(match))

answers = rows_of("답")
check("every_answer", len(answers) == summary["answer_rows"], f"{len(answers)} rows")
check("answers_right", sum(float(a["맞음(1) 틀림(0)"][0]) for a in answers) ==
      sum(m["correct"] for m in summary["per_mood"]), "right answers differ")
check("answer_seconds_are_numbers", all(not a["걸린 시간(초)"][1] for a in answers))
by_person = {}
for a in answers:
    by_person[a["이름"][0]] = by_person.get(a["이름"][0], 0) + 1
check("answers_per_person", by_person == {p["name"]: p["answer_rows"] for p in summary["people"] if p["answer_rows"]},
      repr(by_person))
check("no_checkups_yet", rows_of("확인") == [] and headers["확인"][0] == "이름")
print(f"{checks - len(failures)} of {checks} figures match")
sys.exit(1 if failures else 0)
PY
check_status figures_match_the_summary "$?" "see the lines above"
report_checks
