#pragma once

#include <string>
#include <variant>
#include <vector>

// A batch of rows as a device sends it: text, one CSV line per row, whose
// first field says which log the row is for and whose other fields are the
// row's own, as the device's log holds them:
//
//   session,<session id>,<the session log's 12 fields>
//   answer,<the answer log's fields, from 13 up to all its columns>
//   player,<started_at>,<resident id>,<session id>
//
// Every field is checked before anything is written; one bad row refuses
// the whole batch. A refusal names the line and the column, never what the
// field held (it might be a name typed where an id belongs).
namespace centre {

enum class RowKind { session, answer, player };

struct Row {
    RowKind kind;
    std::string session;  // the session's id: every row carries one
    std::string player;   // the resident's id (answer and player rows; empty for a guest)
    std::string line;     // the row as its log holds it, ending in CR LF
};

struct BatchError {
    std::string message;
};

inline constexpr std::size_t MAX_BATCH_ROWS = 5000;

std::variant<std::vector<Row>, BatchError> parse_batch(std::string_view body);

// A resident's id as the list gives it (8 hex digits) and a session's (32).
bool is_resident_id(std::string_view text);
bool is_session_id(std::string_view text);
// Local time text as the logs hold it: 2025-03-14T10:02:05.
bool is_time_text(std::string_view text);

}  // namespace centre
