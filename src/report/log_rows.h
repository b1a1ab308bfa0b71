#pragma once

#include <optional>
#include <string_view>

#include "report/calendar.h"
#include "report/csv_reader.h"
#include "report/vocabulary.h"

// One row of each of the three files the report reads, checked field by
// field: a row that is not a whole, well-formed row of this game is nothing.
//
//   <key>_sessions.csv  one row per session (the session log)
//   <key>_answers.csv   one row per answer; its columns player, session,
//                       strength and mode came later: rows of every length the file
//                       has had are read alike, under any of its headers.
//                       With a session column a row names its session by
//                       id and its player by the resident's id; before it,
//                       by started_at and the resident's name
//   <key>_players.csv   started_at,player,session: who played a session (a
//                       resident's id), or started_at,player (a name) from
//                       before ids; a session without a row was a guest's
namespace report {

enum class LogKind { players, sessions, answers };

struct SessionRow {
    LocalTime started_at;
    LocalTime ended_at;
    bool completed = false;  // else "stopped"
    long long duration_seconds = 0;
    long long correct = 0;
    long long wrong = 0;
};

struct AnswerRow {
    LocalTime started_at;  // its session's
    int level = 0;
    int question = 0;
    std::size_t mood = 0;    // index into the vocabulary's moods
    std::size_t chosen = 0;  // likewise
    int option_count = 0;    // moods offered
    bool correct = false;
    int tenths = 0;  // seconds to the answer, in tenths
    // The row's player column: nothing in a row written before the column
    // existed, empty for a guest. A view into the line being read.
    std::optional<std::string_view> player;
    // The session's id, in rows that have the column (their player is a
    // resident's id); likewise a view. Never empty.
    std::optional<std::string_view> session;
    LocalTime answered_at;  // read in rows with a session id only
    int strength = 100;     // of the face shown, whole percent; 100 in rows without the column
    bool checkup = false;   // a check-up's answer; training in rows without the column
    bool trained_person = true;  // a check-up's face of a person training shows
};

struct PlayerRow {
    LocalTime started_at;
    std::string_view player;  // never empty; a view into the line being read
    // With it, player is a resident's id; without, a name. A view, never empty.
    std::optional<std::string_view> session;
};

// A header line of that file, wherever it stands (files joined by hand
// repeat it).
bool is_header(LogKind kind, std::string_view line);

std::optional<SessionRow> session_row(const CsvFields& fields, const Vocabulary& vocabulary);
std::optional<AnswerRow> answer_row(const CsvFields& fields, const Vocabulary& vocabulary);
std::optional<PlayerRow> player_row(const CsvFields& fields);

}  // namespace report
