#include "report/tally.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "report/strength_course.h"

namespace report {

namespace {

// Seconds since the calendar's first day: a moment's place on one line.
long long seconds_of(const LocalTime& t) {
    return ((static_cast<long long>(day_number(t.date)) * 24 + t.hour) * 60 + t.minute) * 60 + t.second;
}

}  // namespace

Tally::Tally(Vocabulary vocabulary, Period period)
    : vocabulary_(std::move(vocabulary)),
      period_(period),
      everyone_(empty_tally()),
      weekly_strengths_(std::make_unique<StrengthCourse>(vocabulary_, vocabulary_.rest_mood, StrengthPeriodKind::week)),
      monthly_strengths_(
          std::make_unique<StrengthCourse>(vocabulary_, vocabulary_.rest_mood, StrengthPeriodKind::month)) {
    person_named("");
}

Tally::~Tally() = default;
Tally::Tally(Tally&&) noexcept = default;
Tally& Tally::operator=(Tally&&) noexcept = default;

const StrengthCourse& Tally::strengths(bool weekly) const { return weekly ? *weekly_strengths_ : *monthly_strengths_; }

void Tally::add_strength(int person, const AnswerRow& row) {
    if (person == GUEST) return;
    const std::string key = std::to_string(person);
    weekly_strengths_->add(key, row, row.strength, row.checkup);
    monthly_strengths_->add(key, row, row.strength, row.checkup);
}

AnswerTally Tally::empty_tally() const {
    const std::size_t moods = vocabulary_.moods.size();
    AnswerTally tally;
    tally.confusion.assign(moods * moods, 0);
    tally.tenths.resize(moods);
    return tally;
}

int Tally::person_named(std::string_view name, std::string_view shown) {
    const std::string key(name);
    const auto found = person_index_.find(key);
    if (found != person_index_.end()) return found->second;
    const int index = static_cast<int>(names_.size());
    names_.emplace_back(shown);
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

void Tally::add_resident(std::string_view id, std::string_view name) {
    if (!id.empty() && !name.empty()) resident_names_.emplace(std::string(id), std::string(name));
}

int Tally::person_of_id(std::string_view resident_id) {
    const auto found = resident_names_.find(std::string(resident_id));
    // No name can hold a control character: this key is no one's name.
    if (found == resident_names_.end()) return person_named("\x01removed", REMOVED_PERSON_NAME);
    // By name, so that the person's rows from before ids are theirs too.
    return person_named(found->second);
}

Tally::IdSession& Tally::id_session(std::string_view session, long long started_key) {
    IdSession& known = id_sessions_[std::string(session)];
    known.started_key = started_key;
    return known;
}

void Tally::add(const PlayerRow& row) {
    if (row.session) {
        id_session(*row.session, row.started_at.key()).person = person_of_id(row.player);
        return;
    }
    // Two computers that began a session in the same second (before
    // sessions had ids) both wrote a row: the first name in order stands
    // for that started_at, as the answer rows of the two sessions cannot be
    // told apart anyway; the same whatever order the files were joined in.
    const int person = person_named(row.player);
    const auto [at, added] = player_of_session_.emplace(row.started_at.key(), person);
    if (!added && names_[static_cast<std::size_t>(person)] < names_[static_cast<std::size_t>(at->second)]) {
        at->second = person;
    }
}

void Tally::add(const SessionRow& row) { session_rows_.push_back(row); }

void Tally::add(const AnswerRow& row) {
    const long long key = row.started_at.key();
    if (row.session) {
        if (!last_id_session_ || *row.session != std::string_view(last_session_)) {
            const bool known = id_sessions_.contains(std::string(*row.session));
            last_id_session_ = &id_session(*row.session, key);
            // Its players row says who it was; a guest's session has none.
            if (!known) {
                last_id_session_->person = row.player && !row.player->empty() ? person_of_id(*row.player) : GUEST;
            }
            last_session_.assign(*row.session);
            last_key_ = -1;  // the rows without ids look again
        }
        IdSession& session = *last_id_session_;
        (row.correct ? session.correct : session.wrong) += 1;
        session.last_answered = std::max(session.last_answered, seconds_of(row.answered_at));
        if (row.checkup) {
            session.checkup = true;
            session.started_at = row.started_at;
            const long long answered = seconds_of(row.answered_at);
            if (session.faces.empty() || answered < session.first_answered) session.first_answered = answered;
            session.faces.push_back({row.question, row.mood, row.chosen, row.trained_person});
            return;
        }
        SessionLevels& levels = session.levels;
        levels.first = levels.first == 0 ? row.level : std::min(levels.first, row.level);
        levels.highest = std::max(levels.highest, row.level);
        if (row.question == vocabulary_.questions_per_level) levels.finished = std::max(levels.finished, row.level);
        const bool in_period = period_.contains(row.started_at.date);
        count_answer(people_[static_cast<std::size_t>(session.person)], row, in_period);
        count_answer(everyone_, row, in_period);
        add_strength(session.person, row);
        return;
    }
    last_id_session_ = nullptr;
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
    add_strength(last_person_, row);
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

namespace {

// Every field, so that rows that came in another order sort the same.
auto row_order(const SessionRow& r) {
    return std::tuple(r.started_at.key(), r.correct, r.wrong, r.ended_at.key(), r.completed, r.duration_seconds);
}

}  // namespace

// Sessions that began in one second: each row goes to the session whose
// answers it counts (the nearest end first), then any row left to a
// session left; rows left after that are the guests' or, from before ids,
// the players' file's.
void Tally::match_sessions(const std::vector<const SessionRow*>& rows, std::vector<const IdSession*> candidates,
                           std::vector<StoredSession>& out) const {
    const auto take = [&](bool exact, const std::vector<const SessionRow*>& these) {
        std::vector<const SessionRow*> unmatched;
        for (const SessionRow* row : these) {
            auto best = candidates.end();
            std::pair<long long, long long> best_gap;
            for (auto c = candidates.begin(); c != candidates.end(); ++c) {
                if (exact && ((*c)->correct != row->correct || (*c)->wrong != row->wrong)) continue;
                const std::pair<long long, long long> gap{
                    std::llabs(row->correct + row->wrong - (*c)->correct - (*c)->wrong),
                    std::llabs(seconds_of(row->ended_at) - (*c)->last_answered)};
                if (best == candidates.end() || gap < best_gap) {
                    best = c;
                    best_gap = gap;
                }
            }
            if (best == candidates.end()) {
                unmatched.push_back(row);
                continue;
            }
            // A check-up's row is matched, so that it is no one else's, and left out.
            if (!(*best)->checkup) out.push_back({*row, (*best)->person, (*best)->levels});
            candidates.erase(best);
        }
        return unmatched;
    };
    for (const SessionRow* row : take(false, take(true, rows))) {
        out.push_back({*row, person_of_session(row->started_at.key()), std::nullopt});
    }
}

std::vector<StoredSession> Tally::sessions() const {
    std::vector<const SessionRow*> rows;
    rows.reserve(session_rows_.size());
    for (const SessionRow& row : session_rows_) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](const SessionRow* a, const SessionRow* b) { return row_order(*a) < row_order(*b); });
    // The sessions known by id, by their start and then their id.
    std::vector<std::pair<const std::string*, const IdSession*>> known;
    known.reserve(id_sessions_.size());
    for (const auto& [id, session] : id_sessions_) known.emplace_back(&id, &session);
    std::sort(known.begin(), known.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second->started_key, *a.first) < std::tie(b.second->started_key, *b.first);
    });

    std::vector<StoredSession> sessions;
    sessions.reserve(session_rows_.size());
    auto next_known = known.begin();
    for (std::size_t i = 0; i < rows.size();) {
        const long long started = rows[i]->started_at.key();
        std::size_t end = i;
        while (end < rows.size() && rows[end]->started_at.key() == started) ++end;
        while (next_known != known.end() && next_known->second->started_key < started) ++next_known;
        std::vector<const IdSession*> candidates;
        for (; next_known != known.end() && next_known->second->started_key == started; ++next_known) {
            candidates.push_back(next_known->second);
        }
        match_sessions({rows.begin() + static_cast<std::ptrdiff_t>(i), rows.begin() + static_cast<std::ptrdiff_t>(end)},
                       std::move(candidates), sessions);
        i = end;
    }
    return sessions;
}

std::vector<Tally::Checkup> Tally::checkups() const {
    std::vector<std::pair<const std::string*, const IdSession*>> found;
    for (const auto& [id, session] : id_sessions_) {
        if (session.checkup) found.emplace_back(&id, &session);
    }
    // By start, then by the first answer, then by id: the same whatever order the rows came in.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second->started_key, a.second->first_answered, *a.first) <
               std::tie(b.second->started_key, b.second->first_answered, *b.first);
    });
    std::vector<Checkup> list;
    for (const auto& [id, session] : found) {
        Checkup c{session->person, session->started_at, session->first_answered, false, session->faces};
        for (const CheckupAnswer& face : c.faces) c.completed = c.completed || face.face == vocabulary_.checkup_questions;
        list.push_back(std::move(c));
    }
    return list;
}

const SessionLevels* Tally::levels_of(const LocalTime& started_at) const {
    const auto found = session_levels_.find(started_at.key());
    return found == session_levels_.end() ? nullptr : &found->second;
}

}  // namespace report
