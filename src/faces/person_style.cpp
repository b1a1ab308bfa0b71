/*
 * Holds the drawn people's looks as four constant records and hands out references to them by
 * name. The records are private to this code, so person_style is the way in. Because they hold
 * vectors they are built at program start, so a static initializer in another source file must not
 * call person_style: it could run first.
 */
#include "faces/person_style.h"

namespace faces {

namespace {

// Takes 0xRRGGBB apart: 0xf4d8c5 becomes rgb(0xf4, 0xd8, 0xc5).
constexpr gfx::Color hex(unsigned v) { return gfx::rgb((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff); }

// Values match PersonStyle's fields by position alone, so a field added or moved there must follow
// in all four records; two swapped colours would still compile. The outline starts and ends at x =
// 0, where its mirrored half meets it.
const PersonStyle WOMAN{
    hex(0xf4d8c5), hex(0xe6b9a2), hex(0x9c6b59), hex(0xb27e6b), hex(0xc47479), hex(0x9e5257),
    hex(0x3a2b2c), hex(0x211819), hex(0x5b4547), hex(0x3a2b2c), hex(0x5b3c2c), hex(0xa7c2bd), hex(0x7b9a95),
    {{0, -205}, {98, -190}, {148, -130}, {154, -54}, {152, 16}, {142, 78}, {122, 126}, {84, 166}, {38, 186}, {0, 190}},
    {-36, -42, -50, -41}, {9, 11, 9, 4},
    1.15, 5.4, true, 8.5, 11.0, 0, 0.0, Hair::Long};

const PersonStyle MAN{
    hex(0xecc6a6), hex(0xd8a688), hex(0x92604a), hex(0xa9755d), hex(0xb97d73), hex(0x94594f),
    hex(0x2c2523), hex(0x171211), hex(0x4a403c), hex(0x2c2523), hex(0x4a3226), hex(0x9fb1cd), hex(0x7789a8),
    {{0, -205}, {100, -192}, {150, -132}, {160, -56}, {160, 14}, {156, 80}, {147, 126}, {120, 167}, {60, 191}, {0, 196}},
    {-33, -37, -42, -36}, {13, 15, 12, 6},
    0.85, 5.0, false, 6.5, 9.0, 3, 0.15, Hair::Short};

const PersonStyle ELDER{
    hex(0xf1d4c2), hex(0xdfb29d), hex(0x99695a), hex(0xa07868), hex(0xb87276), hex(0x935459),
    hex(0xdcd8de), hex(0x9a93a0), hex(0xf3f1f4), hex(0x5d545d), hex(0x4e3a30), hex(0xc8b4cf), hex(0x9f89a9),
    {{0, -205}, {100, -190}, {152, -128}, {158, -52}, {158, 18}, {152, 84}, {136, 134}, {100, 172}, {48, 190}, {0, 194}},
    {-35, -39, -45, -36}, {11, 12, 10, 5},
    0.85, 5.0, false, 5.5, 8.0, 1, 1.0, Hair::Curls};

// An older man: a broad jaw, white hair left at the sides, heavy grey brows.
const PersonStyle GRANDFATHER{
    hex(0xe8c2a8), hex(0xd29f86), hex(0x8c5e4b), hex(0x9a6f5c), hex(0xb07a72), hex(0x8c5a52),
    hex(0xe4e1e4), hex(0xa19aa2), hex(0xf6f4f6), hex(0x8a8388), hex(0x46352c), hex(0xa9b79a), hex(0x82916f),
    {{0, -205}, {102, -192}, {152, -132}, {160, -54}, {160, 16}, {158, 82}, {150, 130}, {122, 170}, {62, 192}, {0, 197}},
    {-32, -36, -40, -34}, {14, 16, 13, 7},
    0.75, 5.0, false, 5.0, 7.5, 4, 1.0, Hair::Receding};

}  // namespace

// "woman" has no test of its own: it shares the last line with unknown names.
const PersonStyle& person_style(std::string_view person) {
    if (person == "man") return MAN;
    if (person == "elder") return ELDER;
    if (person == "grandfather") return GRANDFATHER;
    return WOMAN;
}

}  // namespace faces
