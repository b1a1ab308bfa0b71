/*
 * Holds a browser page and its script as two string literals. The script finds the elements by id
 * and by data-period, so a name changed in one literal must be changed in the other. Signing in
 * yields a token, kept in a variable and in the tab's sessionStorage; call() sends it as a Bearer
 * header with each request except the login itself. A 401 answer drops the token and brings the
 * sign-in section back. After a sign-in, or a reload with a stored token, the device list loads
 * first and then this month's report.
 */
#include "centre/staff_page.h"

namespace centre {

// The view points into a literal, so it stays valid for the whole run. The staff part starts
// hidden and the script's show() swaps it with the sign-in section. The script is a separate
// resource loaded with defer: STAFF_PAGE_POLICY allows no inline script, and the elements must
// exist before it looks them up. The data-period values must be ones is_report_period accepts. The
// frame's empty sandbox keeps scripts in the report from running.
std::string_view staff_page_html() {
    // All between the delimiters is sent as it stands, so a C++ comment placed inside would show
    // up in the page.
    return R"html(<!doctype html>
<html lang="ko">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>온다리 센터</title>
<style>
body { font: 20px/1.5 "Noto Sans KR", "NanumGothic", sans-serif; margin: 0; background: #f6f2ea; color: #2d2a26; }
main { max-width: 1100px; margin: 0 auto; padding: 24px; }
h1 { font-size: 32px; margin: 0 0 16px; }
section { background: #fff; border-radius: 16px; padding: 20px 24px; margin: 0 0 20px; }
button, input { font: inherit; padding: 10px 18px; border-radius: 12px; border: 2px solid #8a7f70; }
button { background: #e9dfcf; cursor: pointer; min-height: 52px; }
#code { font-size: 48px; letter-spacing: 8px; font-weight: bold; }
table { border-collapse: collapse; width: 100%; }
td, th { text-align: left; padding: 8px; border-bottom: 1px solid #ddd; }
iframe { width: 100%; height: 80vh; border: 0; background: #fff; }
[hidden] { display: none; }
#problem { color: #a33; }
</style>
<script src="/staff.js" defer></script>
</head>
<body>
<main>
<h1>온다리 센터</h1>
<p id="problem" role="alert"></p>
<section id="signin">
<label>직원 암호 <input id="password" type="password" autocomplete="current-password"></label>
<button id="signin-button" type="button">들어가기</button>
</section>
<div id="staff" hidden>
<section>
<h2>기기 연결</h2>
<button id="make-code" type="button">연결 코드 만들기</button>
<p>코드: <span id="code">------</span> <span id="code-note"></span></p>
</section>
<section>
<h2>연결된 기기</h2>
<table><thead><tr><th>기기</th><th>연결한 때</th><th>끊은 때</th><th></th></tr></thead><tbody id="devices"></tbody></table>
</section>
<section>
<h2>기록 보기</h2>
<button type="button" data-period="this-month">이번 달</button>
<button type="button" data-period="last-month">지난 달</button>
<button type="button" data-period="all">전체</button>
<iframe id="report" title="기록" sandbox></iframe>
</section>
</div>
</main>
</body>
</html>
)html";
}

// Device fields are written through textContent, so markup in them shows as plain text. A row gets
// its disconnect button only while revoked_at is empty, and the list is fetched again after a
// revocation. The password field is emptied as soon as the login is answered, whether or not it
// succeeded. The note beside a pairing code, ten minutes and one use, is fixed text and does not
// come from the answer.
std::string_view staff_page_script() {
    return R"js(// The staff's page: every call carries the staff token of this tab.
"use strict";
let staff = sessionStorage.getItem("ondariStaff") || "";
const $ = (id) => document.getElementById(id);

function say(text) { $("problem").textContent = text; }

async function call(path, options = {}) {
    const headers = Object.assign({}, options.headers || {}, { Authorization: "Bearer " + staff });
    const answer = await fetch(path, Object.assign({}, options, { headers }));
    if (answer.status === 401) { show(false); throw new Error("다시 들어가 주세요."); }
    if (!answer.ok) throw new Error("센터가 답하지 않았습니다 (" + answer.status + ").");
    return answer;
}

function form(values) {
    return { method: "POST", body: new URLSearchParams(values),
             headers: { "Content-Type": "application/x-www-form-urlencoded" } };
}

function show(signedIn) {
    $("signin").hidden = signedIn;
    $("staff").hidden = !signedIn;
    if (!signedIn) { staff = ""; sessionStorage.removeItem("ondariStaff"); }
}

async function devices() {
    const list = (await (await call("/api/devices")).json()).devices;
    const body = $("devices");
    body.replaceChildren();
    for (const d of list) {
        const row = body.insertRow();
        for (const text of [d.id, d.paired_at, d.revoked_at]) row.insertCell().textContent = text;
        const cell = row.insertCell();
        if (!d.revoked_at) {
            const button = document.createElement("button");
            button.type = "button";
            button.textContent = "연결 끊기";
            button.onclick = () => call("/api/devices/revoke", form({ device: d.id })).then(devices).catch((e) => say(e.message));
            cell.append(button);
        }
    }
}

async function report(period) {
    $("report").srcdoc = await (await call("/api/report?period=" + period)).text();
}

$("signin-button").onclick = async () => {
    say("");
    const answer = await fetch("/api/staff/login", form({ password: $("password").value }));
    $("password").value = "";
    if (answer.status === 429) return say("잠시 뒤에 다시 해 주세요.");
    if (!answer.ok) return say("암호가 맞지 않습니다.");
    staff = (await answer.json()).staff;
    sessionStorage.setItem("ondariStaff", staff);
    show(true);
    devices().then(() => report("this-month")).catch((e) => say(e.message));
};

$("make-code").onclick = async () => {
    try {
        const code = await (await call("/api/pair-code", form({}))).json();
        $("code").textContent = code.code;
        $("code-note").textContent = "(10분 동안, 한 번)";
    } catch (e) { say(e.message); }
};

for (const button of document.querySelectorAll("[data-period]"))
    button.onclick = () => report(button.dataset.period).catch((e) => say(e.message));

if (staff) { show(true); devices().then(() => report("this-month")).catch((e) => say(e.message)); }
)js";
}

}  // namespace centre
