#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "centre/answer_index.h"
#include "centre/received_rows.h"
#include "centre/resident_state.h"
#include "centre/row_checks.h"
#include "logs/append_log.h"
#include "residents/residents.h"

// The centre's record: the game's own logs in the data folder, written by
// the game's own durable appends, so the report and PCs sharing the folder
// read it unchanged. A row goes in once however often it is sent: answer
// and players rows are known by their text among their session's rows
// (centre/received_rows.h), a session row by its session's id, kept in an
// index beside the logs that is
// written before the row, so a row whose index entry is in but which did
// not reach the log is put in at the next start.
namespace centre {

inline constexpr std::string_view SESSION_INDEX_FILE = "ondari_centre_sessions.csv";
inline constexpr std::string_view SESSION_INDEX_HEADER = "session,row";

struct Stored {
    std::size_t rows = 0;      // in the batch
    std::size_t new_rows = 0;  // not in the record before
    bool on_disk = true;       // false: some wait to go in (the disk full, a file held)
};

// A resident on the list, with what the rows from every device say of them.
struct ResidentView {
    residents::Resident resident;
    ResidentState state;
};

struct ResidentAnswer {
    std::optional<residents::Resident> resident;
    residents::NameProblem problem = residents::NameProblem::none;
};

class CentreStore {
public:
    explicit CentreStore(std::filesystem::path data);

    // Takes over what an ended copy left and learns which rows are in.
    // False when the folder cannot be written.
    bool open();

    Stored store(const std::vector<Row>& rows);

    // The residents on the centre's list (removed ones left out).
    std::vector<residents::Resident> residents();
    // Adds the name unless it is on the list: either way, the one resident of that name.
    ResidentAnswer add_resident(std::string_view typed, std::string_view now);
    ResidentAnswer rename_resident(std::string_view id, std::string_view typed);
    residents::NameProblem remove_resident(std::string_view id);
    // Where the resident's game goes on, as a device saw it at last_played;
    // news older than what the list holds (a device that was offline) is
    // taken without changing it.
    ResidentAnswer note_progress(std::string_view id, std::string_view last_played, int continue_level);
    // The staff's switch "표정 세기 맞추기" for the resident.
    ResidentAnswer set_adapt_strength(std::string_view id, bool on);

    // Everyone on the list with their state, made again from their own
    // rows for those who have new ones since it was last asked (found by
    // reading what the answer log gained).
    std::vector<ResidentView> resident_views();

private:
    using Key = std::array<unsigned char, 16>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static Key _key(std::string_view line);
    bool _add(const Row& row, std::string& chunk);
    void _put_in_indexed_sessions();

    std::filesystem::path data_;
    std::mutex mutex_;
    logs::AppendLog sessions_;
    logs::AppendLog answers_;
    logs::AppendLog players_;
    logs::AppendLog index_;
    std::unique_ptr<residents::ResidentStore> residents_;
    ReceivedRows received_;
    std::mutex states_mutex_;  // taken before mutex_, never after
    std::optional<AnswerIndex> answer_index_;
    std::map<std::string, ResidentState> states_;
};

}  // namespace centre
