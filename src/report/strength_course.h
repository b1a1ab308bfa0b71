#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/calendar.h"
#include "report/log_rows.h"
#include "report/tally.h"
#include "report/vocabulary.h"

// Each resident's face strength per mood, now and period by period, from
// their answer rows: the game's own staircases (support/strength_staircase.h)
// replayed in the order the answers were given, whatever order the files
// came in (two devices' logs read one after the other). Guests have none.
namespace report {

enum class StrengthPeriodKind { week, month };

struct StrengthPeriod {
    Date first_day;  // the Monday of the week, or the month's first
    // Per mood of the vocabulary: where its staircase stood when the period
    // ended, and the period's answers to that mood's faces.
    std::vector<int> strength;
    std::vector<Count> answers;
};

struct PersonStrengths {
    std::vector<int> current;  // per mood: the strength its next face is drawn at
    std::vector<StrengthPeriod> periods;  // the periods with an answer, in order
};

class StrengthCourse {
public:
    // rest_mood: the key of the mood shown as the face at rest, which keeps
    // no staircase.
    StrengthCourse(const Vocabulary& vocabulary, std::string_view rest_mood, StrengthPeriodKind kind);

    // One answer row of the named person (empty for a guest), with the
    // strength its face was drawn at (nothing: a row from before faces had
    // one) and whether it was a check-up's.
    void add(std::string_view person, const AnswerRow& row, std::optional<int> strength, bool checkup = false);

    // Everyone's, by name.
    std::map<std::string, PersonStrengths> finish() const;

private:
    struct Answer {
        long long started_key;
        int period;  // week's Monday day number or month number
        unsigned char level;
        unsigned char question;
        unsigned char mood;
        unsigned char options;
        signed char strength;  // NO_STRENGTH: none written
        bool correct;
    };
    static constexpr signed char NO_STRENGTH = -1;
    // A strength no face is drawn at: such a row moves no staircase.
    static constexpr signed char NO_FACE_STRENGTH = 127;

    PersonStrengths replay(std::vector<Answer> answers) const;

    Vocabulary vocabulary_;
    std::string rest_mood_;
    StrengthPeriodKind kind_;
    std::map<std::string, std::vector<Answer>, std::less<>> people_;
};

}  // namespace report
