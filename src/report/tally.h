#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/checkup_figures.h"
#include "report/log_rows.h"
#include "report/period.h"
#include "report/vocabulary.h"

// The logs' rows counted as they stream past, so that no file is ever held
// whole: what the report needs of every answer is added up here at once,
// per person and for everyone; the session rows, a few per day, are kept.
namespace report {

// Answers and right answers, and the sum of 1/(moods offered) over them:
// what guessing alone would have got right.
struct Count {
    long long answers = 0;
    long long correct = 0;
    double chance = 0;

    void add(bool right, int options) {
        answers += 1;
        correct += right ? 1 : 0;
        chance += 1.0 / options;
    }
    Count& operator+=(const Count& other) {
        answers += other.answers;
        correct += other.correct;
        chance += other.chance;
        return *this;
    }
};

// Levels in one session, from its answer rows.
struct SessionLevels {
    int first = 0;     // the level it began at (a continued game begins later)
    int highest = 0;   // the highest level with an answer
    int finished = 0;  // the highest level whose last question was answered; 0 for none
};

// One person's answers (or everyone's).
struct AnswerTally {
    // Answers of the chosen period.
    std::vector<long long> confusion;       // [shown * moods + chosen]
    std::vector<std::vector<int>> tenths;   // [shown]: seconds to each answer, in tenths
    std::vector<long long> offered;         // [moods offered]: answers, for the chance by guessing
    long long rows = 0;
    // Every answer, by the month its session began and by level.
    std::map<int, std::vector<Count>> months;  // month number -> [level - 1]
    // The first and the latest session with an answer, whatever the period.
    std::optional<LocalTime> first_started;
    std::optional<LocalTime> last_started;

    std::vector<Count>* cached_levels = nullptr;  // months[cached_month]: rows come a session at a time
    int cached_month = 0;
};

struct StoredSession {
    SessionRow row;
    int person = 0;
    // The levels of its answers, where its session is known by id.
    std::optional<SessionLevels> levels;
};

// How the report names the people whose id the residents' list no longer
// holds (removed there, or a list that was not copied with the logs).
inline constexpr std::string_view REMOVED_PERSON_NAME = "지운 분";

class StrengthCourse;

class Tally {
public:
    static constexpr int GUEST = 0;

    Tally(Vocabulary vocabulary, Period period);
    ~Tally();
    // A copy would share the cached places of the original's rows.
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;
    Tally(Tally&&) noexcept;
    Tally& operator=(Tally&&) noexcept;

    // The residents' lists first (id -> name), then the players' files: an
    // answer row without its own player column is matched to its person by
    // its session's started_at.
    void add_resident(std::string_view id, std::string_view name);
    void add(const PlayerRow& row);
    void add(const SessionRow& row);
    void add(const AnswerRow& row);
    void skip() { rows_skipped_ += 1; }

    const Vocabulary& vocabulary() const { return vocabulary_; }
    const Period& period() const { return period_; }
    int rows_skipped() const { return rows_skipped_; }
    // Index GUEST is the guests' (an empty name).
    const std::vector<std::string>& names() const { return names_; }
    // Each session's person is looked up when it is asked for, so the
    // session log may be read before the players' file. A session row is
    // tied to its session's id (from the players' file and the answer log)
    // where sessions began in the same second: by its counts, then by its
    // end; so the order the rows come in never changes the result.
    const std::vector<AnswerTally>& people() const { return people_; }
    const AnswerTally& everyone() const { return everyone_; }
    std::vector<StoredSession> sessions() const;
    const SessionLevels* levels_of(const LocalTime& started_at) const;
    // Each resident's face strengths week by week or month by month
    // (report/strength_course.h), whatever the period; a person is named
    // there by their index in names().
    const StrengthCourse& strengths(bool weekly) const;
    // The check-ups, oldest first: their answers count in no training figure,
    // and their session rows are in no list of games.
    struct Checkup {
        int person = GUEST;
        LocalTime started_at;
        long long first_answered = 0;  // orders check-ups begun in one second
        bool completed = false;  // its last face was answered; else stopped part-way
        std::vector<CheckupAnswer> faces;
    };
    std::vector<Checkup> checkups() const;
    // Who played the session that began then ("" for a guest), from the players' files.
    std::string_view name_of_session(const LocalTime& started_at) const {
        return names_[static_cast<std::size_t>(person_of_session(started_at.key()))];
    }

private:
    // A session known by its id.
    struct IdSession {
        long long started_key = 0;
        int person = GUEST;
        long long correct = 0;
        long long wrong = 0;
        long long last_answered = 0;  // seconds, as seconds_of in tally.cpp counts them
        SessionLevels levels;
        bool checkup = false;
        LocalTime started_at;
        long long first_answered = 0;  // seconds, as last_answered
        std::vector<CheckupAnswer> faces;  // a check-up's
    };

    AnswerTally empty_tally() const;
    // key: a name, or what stands for the removed; shown as `shown`.
    int person_named(std::string_view key, std::string_view shown);
    int person_named(std::string_view name) { return person_named(name, name); }
    int person_of_id(std::string_view resident_id);
    IdSession& id_session(std::string_view session, long long started_key);
    void match_sessions(const std::vector<const SessionRow*>& rows, std::vector<const IdSession*> candidates,
                        std::vector<StoredSession>& out) const;
    int person_of_session(long long started_key) const;
    void count_answer(AnswerTally& tally, const AnswerRow& row, bool in_period);
    void add_strength(int person, const AnswerRow& row);

    Vocabulary vocabulary_;
    Period period_;
    int rows_skipped_ = 0;
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> person_index_;
    std::unordered_map<long long, int> player_of_session_;
    std::unordered_map<std::string, std::string> resident_names_;
    std::unordered_map<std::string, IdSession> id_sessions_;
    std::vector<SessionRow> session_rows_;
    std::unordered_map<long long, SessionLevels> session_levels_;
    std::vector<AnswerTally> people_;
    AnswerTally everyone_;
    std::unique_ptr<StrengthCourse> weekly_strengths_;
    std::unique_ptr<StrengthCourse> monthly_strengths_;

    // The last answer row's session and person: the next row is most often of the same.
    long long last_key_ = -1;
    std::string last_player_;
    bool last_had_player_ = false;
    int last_person_ = GUEST;
    SessionLevels* last_levels_ = nullptr;
    std::string last_session_;
    IdSession* last_id_session_ = nullptr;
};

}  // namespace report
