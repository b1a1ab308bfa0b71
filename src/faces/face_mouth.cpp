// The nose, the folds round the mouth and the mouth, from AU6, AU10, AU12,
// AU15, AU17, AU20, AU23, AU24, AU25 and AU26.
#include <algorithm>
#include <cmath>

#include "faces/face_model.h"

namespace faces::detail {

namespace {

// How far a point of the lower lip at x follows the jaw: most in its middle.
double hang(double x, double w) { return std::pow(std::max(0.0, 1 - (x / w) * (x / w)), 0.6); }

Points back(const Points& v) { return Points(v.rbegin(), v.rend()); }

}  // namespace

void Face::nose() {
    const double lift = 3 * au(10) + 1.5 * au(6) * au(12);
    // a bridge line on the side turned away, to give the nose its form
    const double far = turn_ >= 0 ? -1 : 1;
    line({{far * 12, -16}, {far * 15, 14}, {far * 17, 40}}, 3.4, 0.45, p_.shade);
    for (int side : {-1, 1}) {
        const Points wing{{side * 14.0, 46 - lift}, {side * 24.0, 56 - lift}, {side * 23.0, 65 - lift}, {side * 16.0, 69 - lift}};
        paint_.stroke(paint_.smooth(pts(wing)), p_.outline, 4.2);
        const Points nostril{{side * 12.0, 68 - lift}, {side * 8.0, 66.5 - lift}, {side * 4.5, 69 - lift}};
        paint_.stroke(paint_.smooth(pts(nostril)), NOSTRIL, 3.6);
    }
    line({{-5, 71.5 - lift}, {0, 73 - lift}, {5, 71.5 - lift}}, 3.0, 0.45, p_.outline);
}

// The lines from the nose wings round the mouth corners: AU12 and AU10
// deepen and lift them; age keeps them.
void Face::folds() {
    const double a10 = au(10), a12 = au(12), a20 = au(20), age = p_.age;
    const MouthShape m = mouth_shape();
    const double s = clamp01(0.04 + 0.85 * a12 + 0.5 * a10 + 0.25 * a20 + 0.5 * age);
    for (int side : {-1, 1}) {
        const double cx = m.w + 9 + 3 * a12, cy = MOUTH_Y + m.corner;
        line({{side * 25.0, 50 - 4 * a12 - 3 * a10},
              {side * (cx * 0.62 + 12), 74 - 4 * a12},
              {side * (cx + 2), cy - 8},
              {side * (cx - 2 + 3 * age), cy + 10 + 10 * age}},
             3.8, s);
    }
    if (age > 0.5) {  // the upper lip's fine vertical lines
        for (double x : {-16.0, -6.0, 7.0, 17.0}) line({{x, 96}, {x * 1.05, 104}}, 2.2, 0.45);
    }
}

MouthShape Face::mouth_shape() const {
    const double a10 = au(10), a12 = au(12), a15 = au(15), a17 = au(17), a20 = au(20), a23 = au(23), a24 = au(24),
                 a25 = au(25), a26 = au(26);
    MouthShape m{};
    m.w = 48 + p_.mouth_dx + 16 * a12 + 16 * a20 - 6 * a23 - 4 * a24 - 16 * a26 * (1 - a20) * (1 - a12);
    m.corner = -18 * a12 + 13 * a15 + 4 * a20 + 3 * a10 + 1.5 * a24;
    m.centre = -3.5 * a17 - 2 * a10 + 2.5 * a12;
    m.lateral = m.centre + (m.corner - m.centre) * (0.5 - 0.22 * a12 + 0.1 * a15) + 2 * a15;
    const double thin = std::clamp(1 - 0.55 * a23 - 0.45 * a24, 0.25, 1.0);
    m.tu = p_.lip_upper * thin * (1 - 0.2 * a12);
    m.tl = p_.lip_lower * thin * (1 - 0.25 * a20) * (1 - 0.1 * a12);
    m.gap = a25 > 0.1 ? a25 * (5 + 14 * a12 + 8 * a20) + (a25 > 0.2 ? 12 * a10 : 0) : 0.0;
    m.raise = 5 * a10 + 1.5 * a25;
    return m;
}

void Face::mouth() {
    const MouthShape m = mouth_shape();
    const double w = m.w, y0 = MOUTH_Y;
    const double a10 = au(10), a15 = au(15), a17 = au(17), a20 = au(20), a24 = au(24), a26 = au(26);
    // the line where the lips meet, corner to corner
    const Points meet{{-w, y0 + m.corner}, {-0.55 * w, y0 + m.lateral}, {0, y0 + m.centre},
                      {0.55 * w, y0 + m.lateral}, {w, y0 + m.corner}};
    const bool open = m.gap > 0.5 || a26 > 0.05;
    // the snarling upper lip (AU10) lifts along its whole length: a square mouth
    const double shape = 0.6 - 0.4 * a10;
    Points top_inner, bottom_inner;
    for (const PointF& q : meet) {
        const double along = std::fabs(q.x) / w;
        top_inner.push_back({q.x, q.y - (open ? m.raise * std::pow(std::max(0.0, 1 - along), 0.5 - 0.4 * a10) : 0)});
        const double k = std::max(0.0, 1 - along * along);
        bottom_inner.push_back({q.x, q.y + (open ? m.gap * std::pow(k, shape) : 0)});
    }
    const double tu = m.tu, tl = m.tl;
    // the bow of the upper lip flattens as the corners are pulled down
    const double bow = 0.25 * (1 - 0.8 * a15);
    const Points upper_edge{{-w, y0 + m.corner},
                            {-0.55 * w, top_inner[1].y - tu * 0.85},
                            {-0.2 * w, top_inner[2].y - tu * (0.8 + bow)},
                            {0, top_inner[2].y - tu * 0.8},
                            {0.2 * w, top_inner[2].y - tu * (0.8 + bow)},
                            {0.55 * w, top_inner[3].y - tu * 0.85},
                            {w, y0 + m.corner}};
    const Points lower_edge{{-w, y0 + m.corner}, {-0.5 * w, bottom_inner[1].y + tl * 0.8}, {0, bottom_inner[2].y + tl},
                            {0.5 * w, bottom_inner[3].y + tl * 0.8}, {w, y0 + m.corner}};
    // the lower lip hangs from the jaw
    const Points up_pts = pts(upper_edge), top_pts = pts(top_inner);
    Points bot_pts, low_pts;
    for (const PointF& q : bottom_inner) bot_pts.push_back(at(q, hang(q.x, w)));
    for (const PointF& q : lower_edge) low_pts.push_back(at(q, hang(q.x, w)));
    paint_.fill(paint_.outline(bot_pts, back(low_pts)), p_.lips, p_.lip_edge, 1.6);
    paint_.fill(paint_.outline(up_pts, back(top_pts)), p_.lips, p_.lip_edge, 1.6);
    if (open && (m.gap > 0.5 || jaw_ > 1)) {
        const gfx::Path hole = paint_.outline(top_pts, back(bot_pts));
        paint_.fill(hole, MOUTH_INSIDE);
        paint_.push_clip(hole);
        mouth_inside(m, top_inner, bottom_inner, bot_pts);
        paint_.pop_clip();
        paint_.stroke(hole, INK, 4.2);
    } else {
        paint_.stroke(paint_.smooth(pts(meet)), INK, 4.6);
    }
    // skin around the mouth: the corners pulled down (AU15) or stretched
    // (AU20), lips pressed (AU24), and the chin pushed up (AU17)
    for (int side : {-1, 1}) {
        const double cx = side * w, cy = y0 + m.corner;
        line({{cx + side * 4, cy + 3}, {cx + side * 8, cy + 13}, {cx + side * 9, cy + 22}}, 3.2,
             a15 * 0.8 + 0.3 * p_.age * a15);
        line({{cx + side * 5, cy - 8}, {cx + side * 8, cy}, {cx + side * 6, cy + 8}}, 3.0, 0.8 * a20 + 0.6 * a24);
    }
    const double chin_y = y0 + m.centre + m.gap + tl + 14;
    const double sulcus = 0.3 + 0.6 * a17 + 0.2 * p_.age;
    line({{-15, chin_y + 2}, {0, chin_y - 2 - 3 * a17}, {15, chin_y + 2}}, 3.2, sulcus, nullptr, 1.0);
    if (a17 > 0.1) line({{-22, 170}, {0, 164 - 4 * a17}, {22, 170}}, 2.6, a17 * 0.45, nullptr, 1.0);
}

// Teeth and tongue in an open mouth (drawn clipped to its opening).
void Face::mouth_inside(const MouthShape& m, const Points& top_inner, const Points& bottom_inner, const Points& bot_pts) {
    const double a10 = au(10), a12 = au(12), a20 = au(20), w = m.w;
    // upper teeth under the upper lip; more show as the lip rises (AU10) or
    // the corners pull back (AU12, AU20)
    const double teeth_h = 9 + 7 * a10 + 5 * a12 + 3 * a20;
    const double low_teeth = 5 * a20 + 7 * a10;
    // with lower teeth showing too, the two rows meet at a dark bite line
    const double share = low_teeth > 1 ? 0.52 : 1.0;
    Points band;
    for (std::size_t i = 0; i < top_inner.size(); ++i) {
        const double x = top_inner[i].x, y = top_inner[i].y, yb = bottom_inner[i].y;
        const double k = std::max(0.0, 1 - (x / w) * (x / w));
        band.push_back({x, y + std::min(teeth_h * std::sqrt(k), share * (yb - y))});
    }
    paint_.fill(paint_.outline(pts(top_inner), back(pts(band))), TEETH, TEETH_EDGE, 1.5);
    // lower teeth in a stretched (AU20) or snarling (AU10) mouth
    if (low_teeth > 1) {
        Points lb;
        for (std::size_t i = 0; i < bottom_inner.size(); ++i) {
            const double x = bottom_inner[i].x, y = bottom_inner[i].y, yt = top_inner[i].y;
            const double k = std::max(0.0, 1 - (x / w) * (x / w));
            lb.push_back(at(x, y - std::min(low_teeth * std::sqrt(k), 0.4 * (y - yt)), hang(x, w)));
        }
        paint_.fill(paint_.outline(bot_pts, back(lb)), TEETH, TEETH_EDGE, 1.5);
    }
    if (jaw_ > 8) {
        const PointF tongue = at(0, MOUTH_Y + m.centre + m.gap + 4, 1.0);
        paint_.fill(paint_.ellipse(tongue, w * 0.55, 10), TONGUE);
    }
}

}  // namespace faces::detail
