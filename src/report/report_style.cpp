/*
 * Holds a whole stylesheet as one constant text and hands it out through a single function. The
 * rules come in two layers: those for the screen first, then an @page rule and an @media print
 * block that override them for A4 paper. Both layers work on the same class names, so a class
 * renamed here must also be renamed in the code that writes the HTML.
 */
#include "report/report_style.h"

namespace report {

namespace {

// The order of the rules matters, as a media query adds no weight to a selector: .print-only is
// hidden first and shown again by the later print rule, which would lose if it stood above. Font
// sizes inside svg are in the drawing's own units and shrink with it. On paper .parts has two
// columns, so axis text grows to 30px, while .part.wide spans both and gets 22px through a more
// specific selector. The raw string ends at the first closing bracket followed by a double quote,
// so the CSS must not contain that pair.
constexpr std::string_view STYLE = R"(
*{box-sizing:border-box}
html{background:#fcf9fd}
body{margin:0 auto;max-width:1040px;padding:32px 28px 64px;color:#342e36;background:#fcf9fd;
font-family:"Noto Sans CJK KR","Noto Sans KR","NanumGothic","Malgun Gothic","Apple SD Gothic Neo",sans-serif;
font-size:22px;line-height:1.5}
h1{font-size:40px;margin:0 0 4px;color:#926896}
h2{font-size:32px;margin:0 0 8px;color:#342e36}
h3{font-size:26px;margin:0 0 12px;color:#342e36;border-bottom:3px solid #c0a4c4;padding-bottom:4px}
p{margin:0 0 12px}
a{color:#6f4874}
.facts{color:#706874;font-size:20px;margin-bottom:24px}
section{background:#fff;border:2px solid #c0a4c4;border-radius:20px;padding:24px 28px;margin:0 0 28px}
.part{margin:24px 0 0}
.cards{display:grid;grid-template-columns:repeat(3,1fr);gap:20px}
.card{border:2px solid #f0ecf2;border-radius:16px;padding:16px 20px;background:#fcf9fd}
.card .big{font-size:40px;font-weight:800;line-height:1.2}
.card .small{color:#706874;font-size:19px}
svg{display:block;width:100%;height:auto}
svg text{font-family:inherit;fill:#342e36}
svg text.chance{fill:#6d6570}
svg text.axis{font-size:21px}
svg text.axis.label{font-size:26px}
svg text.value{font-size:20px;font-weight:700}
svg text.stopped{fill:#8a4d0c}
table{border-collapse:collapse;width:100%;font-size:20px}
th,td{border:1px solid #c0a4c4;padding:8px 10px;text-align:center}
th{background:#f4ecf6;font-weight:700}
td.same{background:#dff1e6;font-weight:700}
td.mixed{background:#f9dede;font-weight:700}
table.people td:first-child,table.people th:first-child{text-align:left}
tr.total th,tr.total td{background:#f4ecf6;font-weight:700}
td.quiet{color:#706874}
.plain{font-size:24px;font-weight:700;margin-top:16px}
.note{color:#706874;font-size:19px}
.empty{font-size:28px}
.legend{display:flex;flex-wrap:wrap;gap:8px 28px;font-size:19px;color:#4d4650;margin:4px 0 8px}
.key{display:inline-block;width:34px;height:0;border-top:5px solid #342e36;vertical-align:middle;margin-right:8px;
-webkit-print-color-adjust:exact;print-color-adjust:exact}
.key.completed{border-top-color:#926896}
.key.stopped{border-top:5px dashed #c9761c}
.key.chance{border-top:4px dashed #8a8290}
.key.right{height:18px;width:22px;border:0;background:#49ab70}
.key.mark{border-top-width:6px;width:26px}
.disclaimer{margin:24px 0 0;padding-top:12px;border-top:2px solid #f0ecf2;font-weight:700}
.notes-box{border:2px solid #342e36;border-radius:8px;padding:6px 14px 10px;margin-top:20px}
.notes-box .rule{height:9mm;border-bottom:1px solid #8a8290}
.print-only{display:none}
@page{size:A4 portrait;margin:12mm}
@media print{
html,body{background:#fff}
body{max-width:none;padding:0;font-size:11pt;line-height:1.35}
h1{font-size:20pt}
h2{font-size:17pt}
h3{font-size:12pt;border-bottom-width:1px;margin-bottom:4pt}
a{color:inherit;text-decoration:none}
section{border:0;border-radius:0;padding:0;margin:0}
section.person{break-before:page;page-break-before:always}
.facts{font-size:10pt;margin-bottom:8pt}
.cards{gap:8pt}
.card{padding:6pt 8pt;border-width:1px}
.card .big{font-size:18pt}
.card .small,.note,.legend{font-size:9pt}
.plain{font-size:11pt;margin:6pt 0 0}
table{font-size:9.5pt}
th,td{padding:3pt 5pt}
.parts{display:grid;grid-template-columns:1fr 1fr;gap:6pt 16pt}
.part.wide{grid-column:1/-1}
.part.wide svg{max-height:62mm;width:auto;max-width:100%;margin:0 auto}
svg text.axis,svg text.axis.label{font-size:30px}
.part.wide svg text.axis{font-size:22px}
.part{margin:8pt 0 0;break-inside:avoid;page-break-inside:avoid}
.screen-only{display:none}
.print-only{display:block}
.notes-box{margin-top:10pt}
.disclaimer{margin-top:8pt;padding-top:4pt;font-size:10pt}
}
)";

}  // namespace

// The view points into a string literal, which lives as long as the program, so callers may keep
// it without copying.
std::string_view report_style() { return STYLE; }

}  // namespace report
