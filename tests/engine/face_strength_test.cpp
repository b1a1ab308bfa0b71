#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine_fixture.h"
#include "logs/answer_logger.h"

namespace engine_test {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

constexpr const char* ANSWERS = "novari_53_emotion_recognition_answers.csv";

// A resident plays; every reading of the wall clock is 1.25 s after the one before.
class FaceStrengthTest : public EngineTest {
protected:
    game::Game& make_resident(std::optional<std::filesystem::path> fallback = std::nullopt, std::uint64_t seed = 42) {
        auto o = options();
        o.player = "김순자";
        o.log_dir = logs::LogPlace(log_dir, fallback);
        auto now = std::make_shared<system_clock::time_point>(std::chrono::seconds(1'700'000'000) + clock_offset);
        o.wall_clock = [now] {
            *now += milliseconds(1250);
            return *now;
        };
        game_ = std::make_unique<game::Game>(std::move(o), game::RandomSource(seed));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return *game_;
    }
    std::string id() { return g().residents.current()->id; }
    // One level's answers: right but every fourth.
    void play_level(int& count) {
        for (int q = 0; q < 5; ++q) answer(count++ % 4 != 3);
    }
    std::chrono::seconds clock_offset{0};
};

std::string row(const std::string& player, const std::string& answered_at, const std::string& mood, bool right,
                int strength, const std::string& mode = "training") {
    const std::string other = mood == "sad" ? "happy" : "sad";
    logs::AnswerRecord r{"2023-11-14T09:00:00", answered_at, 1, 1, "woman", mood, {mood, other, "calm"},
                            right ? mood : other, right, 20, player, "5e55", strength, mode};
    return logs::answer_log_line("novari_53_emotion_recognition", r);
}

TEST_F(FaceStrengthTest, TheNextFacesAreDrawnAtTheStrengthsTheHistoryGives) {
    const std::filesystem::path fallback = log_dir / "fallback";
    std::filesystem::create_directories(fallback);
    make_resident(fallback);
    const std::string me = id();
    // Happy: three right at full, then (in the folder the rows fell back to,
    // answered later) three right at 90: 80. Sad: wrong at full: 100. Angry:
    // two right at full, the second copied into the other folder as well,
    // and a check-up's right answer: neither counts, so still 100. Another
    // resident's rows count for nothing.
    std::string shared = logs::answer_log_header() + "\r\n";
    for (int i = 1; i <= 3; ++i) shared += row(me, "2023-11-14T09:00:0" + std::to_string(i), "happy", true, 100);
    shared += row(me, "2023-11-14T09:00:07", "sad", false, 100);
    for (int i = 1; i <= 2; ++i) shared += row(me, "2023-11-14T09:01:0" + std::to_string(i), "angry", true, 100);
    shared += row(me, "2023-11-14T09:01:05", "angry", true, 100, "checkup");
    for (int i = 1; i <= 3; ++i) shared += row("0000beef", "2023-11-14T09:02:0" + std::to_string(i), "happy", true, 80);
    std::string fell_back;
    for (int i = 4; i <= 6; ++i) fell_back += row(me, "2023-11-14T09:00:0" + std::to_string(i), "happy", true, 90);
    {
        std::ofstream(log_dir / ANSWERS, std::ios::binary) << shared;
        std::ofstream(fallback / ANSWERS, std::ios::binary)
            << fell_back << row(me, "2023-11-14T09:01:02", "angry", true, 100);
    }
    const std::map<std::string, double> expected{{"happy", 0.8}, {"calm", 0.0}};

    push_key(gfx::keys::SPACE);
    frame();
    std::map<std::string, int> shown;
    for (int q = 0; q < 5; ++q) {
        const game::Trial& t = *levels().current_trial;
        const auto place = expected.find(t.mood);
        EXPECT_DOUBLE_EQ(t.face->strength, place == expected.end() ? 1.0 : place->second) << t.mood;
        shown[t.mood] = static_cast<int>(std::lround(t.face->strength * 100));
        answer(true);
    }
    // The rows say so.
    int rows = 0;
    std::stringstream text(read_file(log_dir / ANSWERS));
    for (std::string line; std::getline(text, line);) {
        std::vector<std::string> f(1);
        for (char c : line) {
            if (c == ',') f.emplace_back();
            else if (c != '\r') f.back() += c;
        }
        if (f.size() != 15 || f[11] != me || f[12] == "5e55") continue;
        EXPECT_EQ(f[13], std::to_string(shown.at(f[6]))) << line;
        EXPECT_EQ(f[14], "training");
        rows += 1;
    }
    EXPECT_EQ(rows, 5);
}

TEST_F(FaceStrengthTest, TheStaircasesAreTheSameAfterACrashAndOnAnotherComputer) {
    const std::filesystem::path fallback = log_dir / "fallback";
    std::filesystem::create_directories(fallback);
    int count = 0;
    // Two sessions of three levels, followed as they are played.
    make_resident(fallback);
    for (int session = 0; session < 2; ++session) {
        push_key(gfx::keys::SPACE);
        frame();
        for (int level = 0; level < 3; ++level) {
            play_level(count);
            push_key(gfx::keys::SPACE);
            frame();
        }
        if (session == 0) {
            push_key(gfx::keys::ESCAPE);
            frame();
        }
    }
    ASSERT_TRUE(g().strength_staircases().has_value());
    const training::StrengthStaircases followed = *g().strength_staircases();
    EXPECT_LT(followed.strength("happy") + followed.strength("sad") + followed.strength("angry") +
                  followed.strength("worried") + followed.strength("surprised") + followed.strength("disgusted"),
              600)
        << "some mood went weaker";
    // The program dies with its session open; the first session's rows had
    // gone to the folder they fall back to (another computer's, merged).
    game_.reset();
    const std::string text = read_file(log_dir / ANSWERS);
    const std::size_t second = text.find(",1,1,", text.find(",1,1,") + 1);
    ASSERT_NE(second, std::string::npos);
    const std::size_t cut = text.rfind("\r\n", second) + 2;
    std::ofstream(fallback / ANSWERS, std::ios::binary) << text.substr(0, cut);
    std::ofstream(log_dir / ANSWERS, std::ios::binary) << text.substr(0, text.find("\r\n") + 2) << text.substr(cut);

    clock_offset = std::chrono::hours(1);
    make_resident(fallback);
    push_key(gfx::keys::SPACE);
    frame();
    ASSERT_TRUE(g().strength_staircases().has_value());
    EXPECT_EQ(*g().strength_staircases(), followed);
}

TEST_F(FaceStrengthTest, AResidentWhoPlayedOnOtherDevicesGoesOnFromTheCentresStaircases) {
    make_resident();
    const std::string me = id();
    // The centre's rows leave happy at 60 and sad at 90 with two right, up
    // to 09:00:05, and a check-up on the 20th. Of this device's rows, those
    // answered by then are in that already; the one after moves sad on.
    std::string mine = logs::answer_log_header() + "\r\n";
    for (int i = 1; i <= 3; ++i) mine += row(me, "2023-11-14T09:00:0" + std::to_string(i), "happy", true, 100);
    mine += row(me, "2023-11-14T09:00:09", "sad", true, 90);
    std::ofstream(log_dir / ANSWERS, std::ios::binary) << mine;
    training::StrengthStaircases there{"calm"};
    there.set("happy", training::StrengthStaircase(60, 0));
    there.set("sad", training::StrengthStaircase(90, 2));
    std::vector<std::string> asked;
    g().resident_elsewhere = [&](const residents::Resident& person) -> std::optional<engine::ResidentElsewhere> {
        asked.push_back(person.name);
        return engine::ResidentElsewhere{there, "2023-11-14T09:00:05", "2023-11-20T10:00:00"};
    };
    EXPECT_EQ(g()._last_checkup_line(), "지난 확인: 11월 20일");
    push_key(gfx::keys::SPACE);
    frame();
    ASSERT_TRUE(g().strength_staircases().has_value());
    EXPECT_EQ(g().strength_staircases()->strength("happy"), 60);
    EXPECT_EQ(g().strength_staircases()->strength("sad"), 80);
    EXPECT_EQ(g().strength_staircases()->strength("angry"), 100);
    EXPECT_EQ(asked.back(), "김순자");
}

TEST_F(FaceStrengthTest, AGuestSeesFullFaces) {
    make();
    push_key(gfx::keys::SPACE);
    frame();
    EXPECT_FALSE(g().strength_staircases().has_value());
    for (int q = 0; q < 5; ++q) {
        EXPECT_DOUBLE_EQ(levels().current_trial->face->strength, 1.0);
        answer(true);
    }
}

}  // namespace
}  // namespace engine_test
