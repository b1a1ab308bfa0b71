/*
 * Checks the platform layer from its plain words up to its arithmetic: names and font families by
 * identifier, the audio driver default, resource paths, the choice of a UI font, and the mapping
 * of pointer events to screen pixels. The audio tests change a real environment variable and the
 * font tests put real files in a directory of their own, so each group has a fixture that sets up
 * and clears that state around every test. The pointer tests touch no outside state: small helpers
 * build an event and a set of page metrics, and a callable hands the metrics to the code, so web
 * cases also run on a desktop build.
 */
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/resources.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "os/file_path.h"
#include "test_env.h"
namespace {

namespace fs = std::filesystem;
using platform::CanvasMetrics;
using gfx::Point;

// ---- platform words ----------------------------------------------------

TEST(PlatformName, MapsIdentifiersByPrefix) {
    // The match has to be on the start of the identifier: "darwin" contains "win" yet is macOS,
    // while "windows-x" still counts as Windows. An identifier that fits no known prefix comes
    // back unchanged, as "freebsd" does.
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"win32", "Windows"},   {"windows-x", "Windows"},     {"darwin", "macOS"},
        {"linux", "Linux"},     {"emscripten", "emscripten"}, {"freebsd", "freebsd"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::platform_name(c.id), c.name) << c.id;
}

// Each platform's system font family, Windows and macOS included wherever
// the test runs.
TEST(PlatformName, SystemFontFamilyByPlatform) {
    // Identifiers other than Windows and macOS share the Linux family, so an unknown system such
    // as "freebsd" still gets a name to look up.
    const struct {
        const char* id;
        const char* family;
    } cases[] = {
        {"win32", "malgungothic"},    {"darwin", "applegothic"},     {"linux", "notosanscjkkr"},
        {"emscripten", "notosanscjkkr"}, {"freebsd", "notosanscjkkr"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::font_family_for(c.id), c.family) << c.id;
}

// The compile-time branches must agree with each other on the build host.
TEST(PlatformName, ThisBuildIsConsistent) {
    EXPECT_EQ(platform::get_platform(), platform::platform_name(platform::platform_identifier()));
#ifdef __linux__
    EXPECT_EQ(platform::platform_identifier(), "linux");
    EXPECT_TRUE(platform::is_linux());
    EXPECT_FALSE(platform::is_windows());
    EXPECT_FALSE(platform::is_macos());
    EXPECT_EQ(platform::get_font_name(), "notosanscjkkr");
    // A native build has no page to measure, which is why the pointer tests further down pass in
    // metrics of their own.
    EXPECT_FALSE(platform::get_web_canvas_metrics().has_value());
#endif
#ifdef _WIN32
    EXPECT_EQ(platform::platform_identifier(), "win32");
    EXPECT_EQ(platform::get_platform(), "Windows");
    EXPECT_TRUE(platform::is_windows());
    EXPECT_FALSE(platform::is_linux());
    EXPECT_EQ(platform::get_font_name(), "malgungothic");
#endif
}

// ---- SDL_AUDIODRIVER ---------------------------------------------------

// Puts the variable back as it was, whatever the test did.
class AudioDriverEnv : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, and GoogleTest then leaves out the test body, so
        // the pulseaudio expectations are not applied on other systems.
        if (!platform::is_linux()) GTEST_SKIP() << "the audio driver default is Linux only";
        // The text is copied into a string because the pointer from getenv may stop being valid
        // once the test changes the environment.
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) saved_ = v;
    }
    void TearDown() override {
        if (saved_) {
            test_env::set_env("SDL_AUDIODRIVER", saved_->c_str());
        } else {
            test_env::unset_env("SDL_AUDIODRIVER");
        }
    }
    // Keeps "not set" (nullopt) apart from "set to an empty text", a difference the tests below
    // depend on.
    static std::optional<std::string> current() {
        const char* v = std::getenv("SDL_AUDIODRIVER");
        return v ? std::optional<std::string>(v) : std::nullopt;
    }

private:
    // With nullopt TearDown removes the variable; a variable that was set but empty is held as an
    // empty string and put back that way.
    std::optional<std::string> saved_;
};

// The variable is removed first, since the machine running the test may have its own driver set
// and the default would then not show.
TEST_F(AudioDriverEnv, UnsetBecomesPulseaudio) {
    test_env::unset_env("SDL_AUDIODRIVER");
    platform::setup_platform_environment();
    EXPECT_EQ(current(), "pulseaudio");
}

// The default may only fill a gap. A user's own choice stays, and a variable that is set but empty
// counts as a choice, so testing for an empty text instead of a missing variable would fail here.
TEST_F(AudioDriverEnv, ExistingValueEvenEmptyIsKept) {
    for (const char* value : {"alsa", ""}) {
        test_env::set_env("SDL_AUDIODRIVER", value);
        platform::setup_platform_environment();
        EXPECT_EQ(current(), value) << '"' << value << '"';
    }
}

// ---- paths -------------------------------------------------------------

TEST(ResourcePath, JoinsPartsOntoTheBase) {
    const fs::path base = fs::path("/opt") / "ondari";
    // Builds the expected path one part at a time with the path operator, so the expectation does
    // not depend on which separator the platform writes.
    const auto joined = [&](std::initializer_list<const char*> parts) {
        fs::path path = base;
        for (const char* part : parts) path /= part;
        return path;
    };
    // Compared as paths: Windows joins with its own separator.
    EXPECT_EQ(fs::path(platform::get_resource_path("assets/icons/a.png", base)), joined({"assets", "icons", "a.png"}));
    EXPECT_EQ(fs::path(platform::get_resource_path({"assets", "fonts", "malgun.ttf"}, base)),
              joined({"assets", "fonts", "malgun.ttf"}));
    // Two string literals must still pick the list overload, not a pointer range.
    EXPECT_EQ(fs::path(platform::get_resource_path({"assets", "x.png"}, base)), joined({"assets", "x.png"}));
    // Joining is pure path work: a file that does not exist still gets its full path, and finding
    // out whether it is there is left to the caller.
    EXPECT_EQ(fs::path(platform::get_resource_path("no/such/file.png", base)), joined({"no", "such", "file.png"}));
    // With no base given, the program's own resource directory is used.
    EXPECT_EQ(fs::path(platform::get_resource_path("assets/x.png")), platform::resource_base_dir() / "assets" / "x.png");
}

TEST(ResourcePath, BaseIsTheExecutablesResolvedDirectory) {
    const fs::path base = platform::resource_base_dir();
    EXPECT_TRUE(base.is_absolute());
    // The test programs lie beside the build's assets/, as the game does.
    EXPECT_TRUE(fs::is_directory(base / "assets" / "fonts")) << os::utf8_text(base);
#ifdef __linux__
    // The /proc/self/exe link names the running program. Taking the canonical form of its parent
    // also resolves links among the folders, so a program started through a linked directory still
    // finds its real one.
    EXPECT_EQ(base, fs::canonical(fs::read_symlink("/proc/self/exe").parent_path()));
#endif
    // A second call must give the same directory, so paths built at different times agree.
    EXPECT_EQ(platform::resource_base_dir(), base);
}

// ---- font chain --------------------------------------------------------

const char* const kValidFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A fresh empty directory to play the program's directory.
class FontDir : public ::testing::Test {
protected:
    void SetUp() override {
        // ONDARI_TEST_OUTPUT chooses where the files go, with the system's temporary folder as the
        // fallback.
        const char* out = std::getenv("ONDARI_TEST_OUTPUT");
        const fs::path root = out ? fs::path(out) : fs::temp_directory_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep test programs running side by side out of each
        // other's directories.
        base_ = root / ("platform_fonts_" + std::to_string(test_env::process_id()) + "_" + info->name());
        // Paths the program builds use the platform's own separators.
        base_.make_preferred();
        // Process ids are reused, so a directory left by an earlier run could bear this name. Its
        // fonts would then win over the ones a test puts there.
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    void TearDown() override {
        // The error_code form reports a failed removal through its argument instead of throwing,
        // so cleanup trouble does not fail a test that has passed.
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }

    // Puts a real, loadable font at a path relative to the test directory and returns the full
    // path as text, ready to compare with Font::source(). It needs kValidFont on the machine, as
    // copy_file throws when its source is missing.
    std::string copy_font(const std::string& relative) {
        const fs::path to = (base_ / relative).make_preferred();
        fs::create_directories(to.parent_path());
        // Removed first: MinGW's copy_file cannot overwrite.
        fs::remove(to);
        fs::copy_file(kValidFont, to);
        return to.string();
    }
    std::string write_file(const std::string& relative, const std::string& bytes) {
        const fs::path to = (base_ / relative).make_preferred();
        fs::create_directories(to.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the path is returned and read.
        std::ofstream(to, std::ios::binary) << bytes;
        return to.string();
    }
    // What the chain gives once the files have failed.
    static std::string system_or_default_source() {
        // Asks the same lookup with the same family name, because whether that family is installed
        // differs between machines. Only the start of the source text is returned, so callers
        // compare with starts_with.
        const auto file = gfx::find_system_font_file(platform::get_font_name());
        return file ? "system:" : "default";
    }

    fs::path base_;
};

// Files are added from the lowest candidate to the highest, so each new one must take over from
// the last: NotoSansKR-VF.ttf, then malgun.ttf, then assets/fonts/malgun.ttf. Their content is a
// lone "x", which shows that this lookup asks only whether a file exists; a file that is no font
// is passed over later, in load_ui_font.
TEST_F(FontDir, FontPathTakesTheFirstCandidateThatExists) {
    EXPECT_EQ(platform::get_font_path(base_), std::nullopt);

    const std::string noto = write_file("NotoSansKR-VF.ttf", "x");
    EXPECT_EQ(platform::get_font_path(base_), noto);
    const std::string top = write_file("malgun.ttf", "x");
    EXPECT_EQ(platform::get_font_path(base_), top);
    const std::string assets = write_file("assets/fonts/malgun.ttf", "x");
    EXPECT_EQ(platform::get_font_path(base_), assets);

    // A base directory that does not exist gives nothing, the same as an empty one.
    EXPECT_EQ(platform::get_font_path(base_ / "missing"), std::nullopt);
}

TEST_F(FontDir, ValidFileInAssetsIsUsed) {
    const std::string path = copy_font("assets/fonts/malgun.ttf");
    // A second good font lower in the order shows that the assets file wins by its place and not
    // by being the only one.
    copy_font("NotoSansKR-VF.ttf");
    const gfx::Font font = platform::load_ui_font(24, base_);
    EXPECT_EQ(font.source(), path);
    EXPECT_EQ(font.point_size(), 24);
}

TEST_F(FontDir, OnlyTheVariableNotoFileIsUsed) {
    const std::string path = copy_font("NotoSansKR-VF.ttf");
    EXPECT_EQ(platform::load_ui_font(20, base_).source(), path);
}

// Every candidate that exists is tried in order; the system family comes
// only when none of them opens.
TEST_F(FontDir, BrokenFilesFallToTheNextCandidateThenTheSystemFamily) {
    // Empty and NotAFont both exist on disk, so get_font_path would accept either; only opening
    // them shows that they are useless.
    enum class File { Absent, Empty, NotAFont, Good };
    // In the second case the assets file holds plain text and the top one has no bytes, so both
    // fail to open and NotoSansKR-VF.ttf is used. In the third the search stops at malgun.ttf,
    // although the file after it is good too.
    const struct {
        const char* what;
        File assets, top, noto;  // assets/fonts/malgun.ttf, malgun.ttf, NotoSansKR-VF.ttf
        const char* used;        // relative path, or nothing for the system family
    } cases[] = {
        {"zero bytes first, a good last", File::Empty, File::Absent, File::Good, "NotoSansKR-VF.ttf"},
        {"two broken, a good last", File::NotAFont, File::Empty, File::Good, "NotoSansKR-VF.ttf"},
        {"broken first, a good second", File::NotAFont, File::Good, File::Good, "malgun.ttf"},
        {"every file broken", File::Empty, File::NotAFont, File::NotAFont, nullptr},
    };
    // Absent matches none of the branches and writes nothing, so the caller must empty the
    // directory first.
    const auto place = [this](const std::string& relative, File file) {
        if (file == File::Good) copy_font(relative);
        if (file == File::Empty) write_file(relative, "");
        if (file == File::NotAFont) write_file(relative, "this is not a TrueType file\n\x01\x02\x03");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture directory, and clearing it here keeps files of one case from
        // standing in for a candidate of the next.
        fs::remove_all(base_);
        fs::create_directories(base_);
        place("assets/fonts/malgun.ttf", c.assets);
        place("malgun.ttf", c.top);
        place("NotoSansKR-VF.ttf", c.noto);
        const gfx::Font font = platform::load_ui_font(18, base_);
        if (c.used) {
            EXPECT_EQ(font.source(), (base_ / c.used).string());
        } else {
            EXPECT_TRUE(font.source().starts_with(system_or_default_source())) << font.source();
        }
        // Whichever source was chosen, the font must be usable, so its height is checked as well
        // as its name.
        EXPECT_GT(font.height(), 0);
    }
}

TEST_F(FontDir, NoFilesStillGivesAFont) {
    const gfx::Font font = platform::load_ui_font(16, base_);
    EXPECT_TRUE(font.source().starts_with(system_or_default_source())) << font.source();
    EXPECT_GT(font.height(), 0);
    // Korean text must take up some width even when the face is only the system's or the default
    // one.
    EXPECT_GT(font.size("가나다").first, 0);
}

// A program unpacked under a folder with Korean letters in its name still
// finds its font and its pictures (on Windows the name cannot pass through
// the system's narrow code page).
TEST_F(FontDir, FolderWithAKoreanNameServesFontAndPictures) {
    // The name goes through utf8_path because building a path from a plain narrow string would
    // read it in the system's code page on Windows.
    const fs::path program = base_ / os::utf8_path("온다리 게임");
    fs::create_directories(program / "assets" / "fonts");
    fs::create_directories(program / "assets" / "app_icon");
    fs::copy_file(kValidFont, program / "assets" / "fonts" / "malgun.ttf");
    fs::copy_file(fs::path(ONDARI_ASSETS_DIR) / "app_icon" / "ondari_64.png",
                  program / "assets" / "app_icon" / "ondari_64.png");

    // Paths leave the platform code as UTF-8 text, so the expected value is made with utf8_text
    // and not with string(), which uses the narrow encoding.
    const std::string font_path = os::utf8_text(program / "assets" / "fonts" / "malgun.ttf");
    EXPECT_EQ(platform::get_font_path(program), font_path);
    const gfx::Font font = platform::load_ui_font(24, program);
    EXPECT_EQ(font.source(), font_path);
    EXPECT_GT(font.size("가나다").first, 0);

    const std::optional<gfx::Surface> picture =
        gfx::load_png(platform::get_resource_path({"assets", "app_icon", "ondari_64.png"}, program));
    // ASSERT and not EXPECT, as the next line reads through the optional and must not run when it
    // is empty.
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->width(), 0);
}

TEST(SystemFont, UnknownFamilyGivesTheDefaultFace) {
    // Opening a family that is not installed does not fail: it yields the default face, and
    // source() says so.
    const gfx::Font font = gfx::Font::open_system("nosuchfamilyondari", 16);
    EXPECT_EQ(font.source(), "default");
    EXPECT_GT(font.height(), 0);
}

// ---- pointer positions -------------------------------------------------

constexpr gfx::Size kScreen{1440, 900};

// A mouse press carries whole pixels in pos, and x and y stay unset.
gfx::Event mouse(int x, int y) {
    gfx::Event e;
    e.type = gfx::EventType::MouseButtonDown;
    e.button = 1;
    e.pos = Point{x, y};
    return e;
}

// A finger carries fractions of the whole surface, where 0.5 is the middle, and not pixels. The
// fields are optional, so a test can take one away again.
gfx::Event finger(double x, double y) {
    gfx::Event e;
    e.type = gfx::EventType::FingerDown;
    e.x = x;
    e.y = y;
    return e;
}

// The page's canvas: left 100, top 50, 720 x 450 client pixels.
CanvasMetrics canvas() {
    CanvasMetrics m;
    m.left = 100;
    m.top = 50;
    m.width = 720;
    m.height = 450;
    return m;
}

// The metrics come in by value, so the result is a changed copy and calls can be nested without
// altering the one they started from.
CanvasMetrics with_client(CanvasMetrics m, double cx, double cy) {
    m.clientX = cx;
    m.clientY = cy;
    return m;
}

CanvasMetrics with_viewport(CanvasMetrics m, double w, double h) {
    m.viewportWidth = w;
    m.viewportHeight = h;
    return m;
}

// Captures its own copy of the metrics, so the callable stays valid after the argument is gone and
// gives the same answer at each call.
platform::CanvasMetricsSource source_of(std::optional<CanvasMetrics> m) {
    return [m] { return m; };
}

// The order under test is: a mouse position as it stands; on the web the client point within the
// canvas; on the web the finger scaled by the viewport and then taken within the canvas; the
// finger scaled by the screen; and last nothing. A rule that lacks a number it needs, or has a
// zero size to divide by, passes to the next.
TEST(TouchPos, PicksTheFirstRuleThatGivesAPosition) {
    // Client point and viewport are both filled in, so the zero width alone rules out the two page
    // routes.
    CanvasMetrics zero_width = with_viewport(with_client(canvas(), 460, 275), 1280, 800);
    zero_width.width = 0;
    CanvasMetrics no_left = with_viewport(canvas(), 1280, 800);
    no_left.left.reset();
    CanvasMetrics only_client_x = with_viewport(canvas(), 1280, 800);
    only_client_x.clientX = 460;
    const gfx::Event nothing{};
    // Without y the finger is incomplete, and the answer must be nothing rather than a point with
    // a made-up coordinate.
    gfx::Event half_finger = finger(0.5, 0.5);
    half_finger.y.reset();

    // Client 460,275 gives (460 - 100) * 1440 / 720 = 720 and (275 - 50) * 900 / 450 = 450. Finger
    // 0.25,0.5 in a 1280 x 800 viewport is client 320,400 and so 440,700. Client x 40 would give
    // -120 and is held at 0. Client 0,0 must be held at the corner as well; if zero were taken for
    // a missing value, the viewport route would answer 1080,700.
    const struct {
        const char* what;
        gfx::Event event;
        bool web;
        std::optional<CanvasMetrics> metrics;
        std::optional<Point> expected;
    } cases[] = {
        {"desktop mouse", mouse(300, 200), false, std::nullopt, Point{300, 200}},
        {"web mouse ignores the page", mouse(300, 200), true, with_client(canvas(), 460, 275), Point{300, 200}},
        {"client point at canvas centre", finger(0.9, 0.9), true, with_client(canvas(), 460, 275), Point{720, 450}},
        {"client left of canvas", finger(0.9, 0.9), true, with_client(canvas(), 40, 275), Point{0, 450}},
        {"client past bottom right", finger(0.1, 0.1), true, with_client(canvas(), 820, 500), Point{1440, 900}},
        {"client 0,0 is a real point", finger(0.5, 0.5), true,
         with_viewport(with_client(canvas(), 0, 0), 1280, 800), Point{0, 0}},
        {"finger through viewport", finger(0.25, 0.5), true, with_viewport(canvas(), 1280, 800), Point{440, 700}},
        {"only clientX goes to viewport", finger(0.25, 0.5), true, only_client_x, Point{440, 700}},
        {"zero canvas width uses the finger", finger(0.5, 0.25), true, zero_width, Point{720, 225}},
        {"no canvas left uses the finger", finger(0.5, 0.25), true, no_left, Point{720, 225}},
        {"zero viewport height uses the finger", finger(0.5, 0.25), true, with_viewport(canvas(), 1280, 0),
         Point{720, 225}},
        {"page without metrics", finger(0.5, 0.25), true, std::nullopt, Point{720, 225}},
        {"desktop ignores the page", finger(0.5, 0.25), false, with_client(canvas(), 460, 275), Point{720, 225}},
        {"finger at the right edge", finger(1.0, 1.0), false, std::nullopt, Point{1440, 900}},
        {"finger beyond the edges", finger(-0.1, 1.7), false, std::nullopt, Point{0, 900}},
        {"fractions truncate", finger(0.9999, 0.0001), false, std::nullopt, Point{1439, 0}},
        {"one coordinate only", half_finger, false, std::nullopt, std::nullopt},
        {"desktop nothing", nothing, false, std::nullopt, std::nullopt},
        {"web nothing", nothing, true, with_viewport(canvas(), 1280, 800), std::nullopt},
        {"web nothing, canvas unusable", nothing, true, with_client(zero_width, 1, 1), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::get_touch_pos(c.event, kScreen, c.web, source_of(c.metrics)), c.expected) << c.what;
    }
}

// Calling an empty std::function throws, so the code has to test it first. The finger is then
// scaled by the screen: 0.5 * 1440 = 720 and 0.25 * 900 = 225.
TEST(TouchPos, EmptyMetricsSourceIsSkipped) {
    EXPECT_EQ(platform::get_touch_pos(finger(0.5, 0.25), kScreen, true, platform::CanvasMetricsSource{}),
              (Point{720, 225}));
}

TEST(MapWebClient, NeedsACompleteCanvas) {
    EXPECT_EQ(platform::map_web_client_to_screen(460, 275, kScreen, std::nullopt), std::nullopt);
    EXPECT_EQ(platform::map_web_client_to_screen(460, 275, kScreen, canvas()), (Point{720, 450}));
    for (int field = 0; field < 4; ++field) {
        CanvasMetrics m = canvas();
        // Pointers to the four fields let one loop remove each in turn, while the other three keep
        // good values.
        std::optional<double>* fields[] = {&m.left, &m.top, &m.width, &m.height};
        fields[field]->reset();
        EXPECT_EQ(platform::map_web_client_to_screen(460, 275, kScreen, m), std::nullopt) << "missing " << field;
        // Only width and height, at indexes 2 and 3, are tried as zero, because they are divided
        // by. A left or top of zero is an ordinary place for a canvas.
        if (field >= 2) {
            *fields[field] = 0.0;
            EXPECT_EQ(platform::map_web_client_to_screen(460, 275, kScreen, m), std::nullopt) << "zero " << field;
        }
    }
}

// Whatever a hostile page or a broken driver hands over, the answer is either
// nothing or a pixel on the screen (ranges include the far edge, as a finger
// at 1.0 lands there).
TEST(TouchPos, SurvivesHostileNumbers) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double big = std::numeric_limits<double>::max();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    // The list mixes values that break arithmetic in different ways: NaN slips through
    // comparisons, the huge ones overflow when scaled, the tiny ones blow up a quotient when used
    // as a width, and 3e9 is finite but too large for a 32-bit int. Converting an out-of-range
    // double to int is undefined, so limiting must come before the conversion.
    const double hostile[] = {nan, -nan, inf, -inf, big, -big, tiny, -tiny, 1e300, -1e300, 0.0, -0.0, 0.5, 3e9};

    // No answer counts as a good answer here; only a point off the screen fails.
    auto in_screen = [](const std::optional<Point>& p) {
        return !p || (p->x >= 0 && p->x <= kScreen.width && p->y >= 0 && p->y <= kScreen.height);
    };
    auto describe = [](const std::optional<Point>& p) {
        return p ? std::to_string(p->x) + "," + std::to_string(p->y) : std::string("none");
    };

    const CanvasMetrics base = with_viewport(with_client(canvas(), 460, 275), 1280, 800);
    for (double v : hostile) {
        // One slot at a time, so the others stay sane and reach the arithmetic.
        for (int slot = 0; slot < 10; ++slot) {
            // Fresh copies for each slot, so a bad value from the previous round does not linger
            // beside the new one.
            CanvasMetrics m = base;
            gfx::Event e = finger(0.25, 0.5);
            std::optional<double>* slots[] = {&m.left,    &m.top,           &m.width,          &m.height, &m.clientX,
                                              &m.clientY, &m.viewportWidth, &m.viewportHeight, &e.x,      &e.y};
            *slots[slot] = v;
            // With web true the client point is tried first; with false the page is ignored and
            // the finger slots are what counts.
            for (bool web : {true, false}) {
                const auto p = platform::get_touch_pos(e, kScreen, web, source_of(m));
                EXPECT_TRUE(in_screen(p)) << "value " << v << " slot " << slot << " web " << web << " -> " << describe(p);
            }
            // The viewport path, with no client point.
            m.clientX.reset();
            // While a usable client point is there, the viewport numbers have no part in the
            // result. Removing clientX is what brings them, and the finger scaled by them, into
            // the calculation.
            const auto p = platform::get_touch_pos(e, kScreen, true, source_of(m));
            EXPECT_TRUE(in_screen(p)) << "value " << v << " slot " << slot << " viewport -> " << describe(p);
        }
        // Every number hostile at once.
        CanvasMetrics all;
        for (std::optional<double>* f : {&all.left, &all.top, &all.width, &all.height, &all.clientX, &all.clientY,
                                         &all.viewportWidth, &all.viewportHeight}) {
            *f = v;
        }
        const auto p = platform::get_touch_pos(finger(v, v), kScreen, true, source_of(all));
        EXPECT_TRUE(in_screen(p)) << "all " << v << " -> " << describe(p);
        // Here the canvas is sound and only the point is bad. Passing v and -v together pushes the
        // two axes to opposite sides in one call.
        EXPECT_TRUE(in_screen(platform::map_web_client_to_screen(v, -v, kScreen, canvas()))) << v;
    }
}

// Limiting alone cannot mend NaN, because each comparison with it is false, so it has to be caught
// by itself. One bad coordinate is enough to drop the whole position, even when the other is a
// plain 0.5.
TEST(TouchPos, NanFingerGivesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(platform::get_touch_pos(finger(nan, 0.5), kScreen, false, {}), std::nullopt);
    EXPECT_EQ(platform::get_touch_pos(finger(0.5, nan), kScreen, false, {}), std::nullopt);
    // Through a page whose numbers cannot map it either.
    EXPECT_EQ(platform::get_touch_pos(finger(nan, nan), kScreen, true, source_of(with_viewport(canvas(), 1280, 800))),
              std::nullopt);
}

}  // namespace
