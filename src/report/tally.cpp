#include "report/tally.h"

#include <algorithm>

namespace report {

Tally::Tally(Vocabulary vocabulary, Period period)
    : vocabulary_(std::move(vocabulary)), period_(period), everyone_(empty_tally()) {
    person_named("");
}

AnswerTally Tally::empty_tally() const {
    const std::size_t moods = vocabulary_.moods.size();
    AnswerTally tally;
    tally.confusion.assign(moods * moods, 0);
    tally.tenths.resize(moods);
    return tally;
}

int Tally::person_named(std::string_view name) {
    const std::string key(name);
    const auto found = person_index_.find(key);
    if (found != person_index_.end()) return found->second;
    const int index = static_cast<int>(names_.size());
    names_.push_back(key);
    person_index_.emplace(key, index);
    people_.push_back(empty_tally());
    // The vector may have moved every tally: no cached month may point into an old one.
    for (AnswerTally& tally : people_) tally.cached_levels = nullptr;
    return index;
}

int Tally::person_of_session(long long started_key) const {
    const auto found = player_of_session_.find(started_key);
    return found == player_of_session_.end() ? GUEST : found->second;
}

void Tally::add(const PlayerRow& row) {
    // Two computers that began a session in the same second both wrote a
    // row: the first one stands for that started_at, as the answer rows of
    // the two sessions cannot be told apart anyway.
    player_of_session_.emplace(row.started_at.key(), person_named(row.player));
}

void Tally::add(const SessionRow& row) { session_rows_.push_back(row); }

void Tally::add(const AnswerRow& row) {
    const long long key = row.started_at.key();
    const bool has_player = row.player && !row.player->empty();
    const bool same_as_last = key == last_key_ && has_player == last_had_player_ &&
                              (!has_player || *row.player == std::string_view(last_player_));
    if (!same_as_last) {
        // A row's own player column names its person; a guest's is empty, and
        // rows from before the column existed have none: their session's row
        // in the players' file says who it was, if anyone.
        last_person_ = has_player ? person_named(*row.player) : person_of_session(key);
        last_key_ = key;
        last_had_player_ = has_player;
        last_player_.assign(has_player ? *row.player : std::string_view());
        last_levels_ = &session_levels_[key];
    }

    SessionLevels& levels = *last_levels_;
    levels.first = levels.first == 0 ? row.level : std::min(levels.first, row.level);
    levels.highest = std::max(levels.highest, row.level);
    if (row.question == vocabulary_.questions_per_level) levels.finished = std::max(levels.finished, row.level);

    const bool in_period = period_.contains(row.started_at.date);
    count_answer(people_[static_cast<std::size_t>(last_person_)], row, in_period);
    count_answer(everyone_, row, in_period);
}

void Tally::count_answer(AnswerTally& tally, const AnswerRow& row, bool in_period) {
    const int month = month_number(row.started_at.date);
    if (!tally.cached_levels || tally.cached_month != month) {
        std::vector<Count>& levels = tally.months[month];
        if (levels.empty()) levels.resize(static_cast<std::size_t>(vocabulary_.levels));
        tally.cached_levels = &levels;
        tally.cached_month = month;
    }
    (*tally.cached_levels)[static_cast<std::size_t>(row.level - 1)].add(row.correct, row.option_count);
    if (!tally.first_started || row.started_at.key() < tally.first_started->key()) tally.first_started = row.started_at;
    if (!tally.last_started || row.started_at.key() > tally.last_started->key()) tally.last_started = row.started_at;
    if (!in_period) return;
    tally.rows += 1;
    tally.confusion[row.mood * vocabulary_.moods.size() + row.chosen] += 1;
    tally.tenths[row.mood].push_back(row.tenths);
    const auto options = static_cast<std::size_t>(row.option_count);
    if (tally.offered.size() <= options) tally.offered.resize(options + 1);
    tally.offered[options] += 1;
}

std::vector<StoredSession> Tally::sessions() const {
    std::vector<StoredSession> sessions;
    sessions.reserve(session_rows_.size());
    for (const SessionRow& row : session_rows_) sessions.push_back({row, person_of_session(row.started_at.key())});
    return sessions;
}

const SessionLevels* Tally::levels_of(const LocalTime& started_at) const {
    const auto found = session_levels_.find(started_at.key());
    return found == session_levels_.end() ? nullptr : &found->second;
}

}  // namespace report
