// Writes the logs of a made-up day-care centre that has played for years:
// residents who come and go, each playing most weekdays, getting better with
// practice and slowly worse with age; guests now and then; games left
// part-way and continued the next day. The three files are those the game
// writes (session log, answer log with its player column, players' file),
// for the report's benchmark and its smoke test. Deterministic: the same
// arguments always give the same bytes, on every platform.
//
//   centre_logs FOLDER [--sessions N] [--years Y] [--places P] [--end YYYY-MM-DD] [--seed S]
//
// Defaults: 21 500 sessions over 5 years up to 2025-03-14, in a centre with
// places for 14 residents at a time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv.h"
#include "report/calendar.h"

namespace {

using report::Date;

constexpr std::string_view GAME = "novari_53_emotion_recognition";
constexpr int LEVELS = 20;
constexpr int QUESTIONS = 5;
constexpr std::array<std::string_view, 6> MOODS{"happy", "sad", "angry", "surprised", "worried", "calm"};
// How much easier (or harder) a mood is to read than the rest.
constexpr std::array<double, 6> MOOD_EASE{0.18, -0.06, -0.02, 0.06, -0.12, -0.04};
// The two moods most easily taken for each (indices into MOODS).
constexpr std::array<std::array<int, 2>, 6> CLOSE{{{5, 3}, {4, 5}, {4, 1}, {4, 0}, {1, 3}, {0, 1}}};
constexpr std::array<std::string_view, 3> PEOPLE{"woman", "man", "elder"};

// Names as centres write them: full names, a few codes where the centre's
// rules ask for them, and a few that need CSV quoting.
constexpr std::array<std::string_view, 64> NAMES{
    "김순자", "이영희", "박정숙", "최옥순", "정말순", "강춘자", "조명자", "윤영자", "장정자", "임순애",
    "한복순", "오금순", "서정희", "신옥자", "권영숙", "황순남", "안말녀", "송귀례", "류점순", "홍길자",
    "김영수", "이상철", "박병호", "최종식", "정만수", "강동춘", "조용길", "윤기남", "장봉수", "임태식",
    "김정순", "이춘화", "박순덕", "최분이", "정옥분", "강영순", "조화자", "윤복희", "장순이", "임금례",
    "A-07", "B-12", "C-03", "D-21", "3층 김씨", "햇살반 1", "햇살반 2", "박영자, 2층",
    "최 \"꽃님\" 할머니", "김순례", "이점례", "박소순", "최순임", "정귀순", "강막내", "조옥련", "윤분례",
    "장경자", "임숙자", "한순덕", "오말례", "서복녀", "신금자", "권순옥"};

// splitmix64: the same numbers from the same seed everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }
    bool chance(double p) { return uniform() < p; }
    double normal() {
        const double u = std::max(uniform(), 1e-12), v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::uint64_t state_;
};

struct Resident {
    std::string name;
    int joined = 0;  // day numbers
    int left = 0;
    double ability = 0;     // how well they read faces on their first day
    double learning = 0;    // what practice adds at most
    double decline = 0;     // what a year takes away
    double stamina = 0;     // chance of going on after a level
    double speed = 0;       // seconds to a typical answer
    double keenness = 0;    // how often they play
    int sessions = 0;
    std::optional<int> continue_from;  // the level after the last one cleared, when the last game stopped
};

struct Options {
    std::filesystem::path folder;
    long long sessions = 21'500;
    int years = 5;
    int places = 14;
    Date end{2025, 3, 14};
    std::uint64_t seed = 53;
};

std::optional<Options> parse(int argc, char** argv) try {
    if (argc < 2) return std::nullopt;
    Options o;
    o.folder = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--sessions") {
            o.sessions = std::stoll(value);
        } else if (flag == "--years") {
            o.years = std::stoi(value);
        } else if (flag == "--places") {
            o.places = std::stoi(value);
        } else if (flag == "--seed") {
            o.seed = std::stoull(value);
        } else if (flag == "--end") {
            const auto end = report::parse_local_time(value + "T00:00:00");
            if (!end) return std::nullopt;
            o.end = end->date;
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 != 0 || o.sessions < 1 || o.years < 1 || o.places < 1) return std::nullopt;
    return o;
} catch (const std::exception&) {  // a number that is not one
    return std::nullopt;
}

// Writes a file through a large buffer.
class Output {
public:
    Output(const std::filesystem::path& path, std::string_view header) : out_(path, std::ios::binary | std::ios::trunc) {
        text_ += header;
        text_ += "\r\n";
    }
    ~Output() { flush(); }
    std::string& text() { return text_; }
    void maybe_flush() {
        if (text_.size() > (8u << 20)) flush();
    }
    bool good() const { return out_.good(); }

private:
    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }
    std::ofstream out_;
    std::string text_;
};

std::string time_text(int day, double seconds_of_day) {
    const int s = static_cast<int>(seconds_of_day);
    return report::local_time_text(report::LocalTime{report::date_of_day(day), s / 3600, s / 60 % 60, s % 60});
}

class Centre {
public:
    Centre(const Options& options)
        : o_(options),
          random_(options.seed),
          sessions_(options.folder / (std::string(GAME) + "_sessions.csv"),
                    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
                    "wrong_actions,hints_used,restarts,score"),
          answers_(options.folder / (std::string(GAME) + "_answers.csv"),
                   "game,started_at,answered_at,level,question,person,mood,options,chosen,correct,seconds,player"),
          players_(options.folder / (std::string(GAME) + "_players.csv"), "started_at,player") {}

    bool run() {
        const int last = report::day_number(o_.end);
        const int first = report::day_number(Date{o_.end.year - o_.years, o_.end.month, 1});
        make_residents(first, last);
        int open_days = 0;
        for (int day = first; day <= last; ++day) open_days += report::weekday(report::date_of_day(day)) < 5 ? 1 : 0;
        const double per_day = static_cast<double>(o_.sessions) / open_days;
        double owed = 0;
        for (int day = first; day <= last; ++day) {
            if (report::weekday(report::date_of_day(day)) >= 5) continue;
            owed += per_day;
            const int today = static_cast<int>(owed);
            owed -= today;
            play_day(day, today);
        }
        return sessions_.good() && answers_.good() && players_.good();
    }

private:
    // Places, each taken by one resident after another.
    void make_residents(int first, int last) {
        std::size_t name = 0;
        for (int place = 0; place < o_.places; ++place) {
            int day = first - random_.below(400);
            while (day <= last && name < NAMES.size()) {
                Resident r;
                r.name = std::string(NAMES[name++]);
                r.joined = std::max(day, first - 30);
                r.left = day + 240 + random_.below(900);
                r.ability = random_.between(0.25, 0.75);
                r.learning = random_.between(0.05, 0.25);
                r.decline = random_.between(0.0, 0.12);
                r.stamina = random_.between(0.95, 0.997);
                r.speed = random_.between(3.0, 7.5);
                r.keenness = random_.between(0.5, 1.5);
                residents_.push_back(r);
                day = r.left + 1 + random_.below(40);
            }
        }
    }

    void play_day(int day, int count) {
        std::vector<int> present;
        double keenness = 0;
        for (std::size_t i = 0; i < residents_.size(); ++i) {
            if (residents_[i].joined <= day && day <= residents_[i].left) {
                present.push_back(static_cast<int>(i));
                keenness += residents_[i].keenness;
            }
        }
        double clock = 9.5 * 3600 + random_.between(0, 1200);
        for (int n = 0; n < count; ++n) {
            Resident* who = nullptr;
            // About one session in sixteen is a guest's: a visitor, a new
            // resident not yet added, a member of staff trying it.
            if (!present.empty() && !random_.chance(0.06)) {
                double pick = random_.uniform() * keenness;
                for (int i : present) {
                    pick -= residents_[static_cast<std::size_t>(i)].keenness;
                    if (pick <= 0) {
                        who = &residents_[static_cast<std::size_t>(i)];
                        break;
                    }
                }
                if (!who) who = &residents_[static_cast<std::size_t>(present.back())];
            }
            clock = play_session(day, clock, who) + random_.between(60, 600);
        }
    }

    // One session from `clock` (seconds into the day); the time it ended.
    double play_session(int day, double clock, Resident* who) {
        const double years = who ? (day - who->joined) / 365.0 : 0;
        const double skill = who ? who->ability + who->learning * (1 - std::exp(-who->sessions / 40.0)) -
                                       who->decline * std::max(0.0, years)
                                 : random_.between(0.3, 0.8);
        const double stamina = who ? who->stamina : 0.85;
        const double speed = who ? who->speed * (1 - 0.25 * (1 - std::exp(-who->sessions / 60.0))) : 5.0;
        int level = 1;
        if (who && who->continue_from && random_.chance(0.6)) level = *who->continue_from;
        const std::string started = time_text(day, clock);
        const std::string player = who ? formats::csv_field(who->name) : std::string();
        if (who) {
            players_.text() += started + "," + player + "\r\n";
            who->sessions += 1;
        }

        const double start = clock;
        long long right = 0, wrong = 0;
        bool completed = false, stopped = false;
        int cleared = level - 1;
        for (; level <= LEVELS && !stopped; ++level) {
            std::array<int, 6> order{0, 1, 2, 3, 4, 5};
            for (int i = 5; i > 0; --i) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random_.below(i + 1))]);
            for (int q = 1; q <= QUESTIONS; ++q) {
                if (random_.chance(0.002)) {  // called away mid-level
                    stopped = true;
                    break;
                }
                const int mood = order[static_cast<std::size_t>(q - 1)];
                const bool close = level >= 15;
                const int count = level <= 7 ? 3 : 4;
                std::vector<int> options{mood};
                if (close) {
                    for (int c : CLOSE[static_cast<std::size_t>(mood)]) options.push_back(c);
                }
                while (static_cast<int>(options.size()) < count) {
                    const int other = random_.below(6);
                    if (std::find(options.begin(), options.end(), other) == options.end()) options.push_back(other);
                }
                for (int i = count - 1; i > 0; --i) std::swap(options[static_cast<std::size_t>(i)], options[static_cast<std::size_t>(random_.below(i + 1))]);

                const double guess = 1.0 / count;
                const double sure = std::clamp(skill + MOOD_EASE[static_cast<std::size_t>(mood)] - (count == 4 ? 0.05 : 0) -
                                                   (close ? 0.12 : 0) + 0.05 * random_.normal(),
                                               0.0, 0.97);
                const bool ok = random_.chance(guess + (1 - guess) * sure);
                int chosen = mood;
                if (!ok) {
                    // A wrong answer falls on a close mood more often than not.
                    std::vector<int> weights;
                    int total = 0;
                    for (int option : options) {
                        const auto& near = CLOSE[static_cast<std::size_t>(mood)];
                        const int w = option == mood ? 0 : (option == near[0] || option == near[1]) ? 3 : 1;
                        weights.push_back(w);
                        total += w;
                    }
                    int pick = random_.below(total);
                    for (std::size_t i = 0; i < options.size(); ++i) {
                        pick -= weights[i];
                        if (pick < 0) {
                            chosen = options[i];
                            break;
                        }
                    }
                }
                const double seconds =
                    std::clamp(speed * std::exp(0.35 * random_.normal()) + (ok ? 0 : 1.5) + (count == 4 ? 0.8 : 0), 0.6, 600.0);
                clock += seconds;
                (ok ? right : wrong) += 1;
                write_answer(day, started, clock, level, q, mood, options, chosen, ok, seconds, player);
                clock += 1.2;  // the answer's message
            }
            if (stopped) break;
            cleared = level;
            clock += 4;  // the level's score
            if (level < LEVELS && !random_.chance(stamina)) stopped = true;
        }
        completed = !stopped && cleared == LEVELS;
        if (who) who->continue_from = completed || cleared >= LEVELS ? std::nullopt : std::optional<int>(cleared + 1);

        const long long duration = static_cast<long long>(clock - start);
        sessions_.text() += formats::csv_line({std::string(GAME), completed ? "completed" : "stopped", started,
                                               time_text(day, clock), std::to_string(duration), "ko", "0",
                                               std::to_string(right), std::to_string(wrong), "0", "0",
                                               std::to_string(right)});
        sessions_.maybe_flush();
        players_.maybe_flush();
        answers_.maybe_flush();
        return clock;
    }

    void write_answer(int day, const std::string& started, double clock, int level, int question, int mood,
                      const std::vector<int>& options, int chosen, bool ok, double seconds, const std::string& player) {
        std::string& out = answers_.text();
        out += GAME;
        out += ',';
        out += started;
        out += ',';
        out += time_text(day, clock);
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, ",%d,%d,", level, question);
        out += numbers;
        out += PEOPLE[static_cast<std::size_t>(random_.below(3))];
        out += ',';
        out += MOODS[static_cast<std::size_t>(mood)];
        out += ',';
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (i > 0) out += ';';
            out += MOODS[static_cast<std::size_t>(options[i])];
        }
        out += ',';
        out += MOODS[static_cast<std::size_t>(chosen)];
        std::snprintf(numbers, sizeof numbers, ",%d,%.1f,", ok ? 1 : 0, std::floor(seconds * 10) / 10);
        out += numbers;
        out += player;
        out += "\r\n";
    }

    Options o_;
    Random random_;
    Output sessions_;
    Output answers_;
    Output players_;
    std::vector<Resident> residents_;
};

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: centre_logs FOLDER [--sessions N] [--years Y] [--places P] [--end YYYY-MM-DD] [--seed S]\n";
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(options->folder, error);
    bool written = false;
    {
        Centre centre(*options);
        written = centre.run();
    }
    if (!written) {
        std::cerr << "centre_logs: cannot write into " << options->folder.string() << "\n";
        return 1;
    }
    return 0;
}
