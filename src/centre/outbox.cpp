/*
 * Turns the rows of a device's logs into batches for its centre and keeps, on disk, how far each
 * log has been acknowledged. A round goes from load_outbox to resume_offset, which checks that the
 * stored point still fits the log, and then to next_rows, which reads on from there and gives back
 * the batch with the point it reaches. That point belongs in the outbox only once the centre has
 * taken the batch; stored earlier, a lost batch would not be sent again.
 */
#include "centre/outbox.h"

#include <sodium.h>

#include <charconv>
#include <fstream>
#include <vector>

#include "centre/row_checks.h"
#include "centre/secrets.h"
#include "formats/csv.h"
#include "formats/lines.h"
#include "logs/answer_log_format.h"
#include "os/durable_file.h"

namespace centre {

namespace {

// The most one call of next_rows reads. A line cut off at this bound is left for the next call,
// since the end point stops after the last whole line.
constexpr std::size_t MAX_READ = 4 * 1024 * 1024;

// Built from nothing but the row's place, such as "origin/log/120", with no key or clock, so the
// same row gets the same id each time it is sent. Changing the form of this text would make rows
// sent again look new.
std::string session_id_of(std::string_view origin, std::string_view log, std::uint64_t offset) {
    const std::string key = std::string(origin) + "/" + std::string(log) + "/" + std::to_string(offset);
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(key.data()), key.size(), nullptr, 0);
    return to_hex(hash, sizeof hash);
}

// The batch line of one log row, or nothing for a row the centre would refuse.
std::optional<std::string> batch_line(LogKind kind, std::vector<std::string> fields, const std::string& session_id,
                                      const ResidentMap& residents) {
    std::string prefix;
    switch (kind) {
        case LogKind::session:
            if (fields.size() != 12) return std::nullopt;
            prefix = "session," + session_id + ",";
            break;
        case LogKind::answer: {
            if (fields.size() <= logs::ANSWER_LOG_SESSION_FIELD) return std::nullopt;
            std::string& player = fields[logs::ANSWER_LOG_PLAYER_FIELD];
            // An answer whose player has no centre id still goes, with the player left empty,
            // whereas a player row without one is refused below.
            if (!player.empty()) player = residents(player).value_or("");
            prefix = "answer,";
            break;
        }
        case LogKind::player: {
            if (fields.size() != 3) return std::nullopt;
            const std::optional<std::string> id = residents(fields[1]);
            if (!id) return std::nullopt;
            fields[1] = *id;
            prefix = "player,";
            break;
        }
    }
    std::string line = prefix + formats::csv_line(fields);
    // Checked here as the centre checks it: one damaged row of this log must
    // not hold back every row after it.
    if (!std::holds_alternative<std::vector<Row>>(parse_batch(line))) return std::nullopt;
    return line;
}

// Hashes the line without its '\n' but with a '\r' if it has one. next_rows and resume_offset must
// both pass it in that form, or the stored point would never match.
std::string line_hash(std::string_view line) {
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(line.data()), line.size(), nullptr, 0);
    return to_hex(hash, sizeof hash);
}

}  // namespace

std::uint64_t resume_offset(const std::filesystem::path& path, const Sent_up_to& sent) {
    if (sent.offset == 0) return 0;
    std::ifstream in(path, std::ios::binary);
    // Only the end of the acknowledged part is read, 64 KiB at most: for offset 300 that is bytes
    // 0 to 299, for offset 100000 the bytes from 34464 on.
    const std::uint64_t back = std::min<std::uint64_t>(sent.offset, 64 * 1024);
    std::string tail(back, '\0');
    in.seekg(static_cast<std::streamoff>(sent.offset - back));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // A log that is gone or now shorter than the offset fails the read, and one with no line end
    // just before the offset was rewritten; both start again from 0.
    if (!in || tail.empty() || tail.back() != '\n') return 0;
    tail.pop_back();
    const std::size_t start = tail.rfind('\n');
    const std::string_view line = start == std::string::npos ? std::string_view(tail) : std::string_view(tail).substr(start + 1);
    return line_hash(line) == sent.last_line ? sent.offset : 0;
}

// No file gives an empty outbox, and a line without three fields or a readable offset is dropped
// alone. Forgetting a log's point costs only sending its rows again.
Outbox load_outbox(const std::filesystem::path& folder) {
    Outbox outbox;
    const std::optional<std::string> text = os::durable_file::read(folder / OUTBOX_FILE);
    if (!text) return outbox;
    std::string_view rest(*text);
    while (!rest.empty()) {
        const std::string_view line = formats::next_line(rest);
        const auto fields = formats::split_csv_line(line);
        if (!fields || fields->size() != 3) continue;
        std::uint64_t offset = 0;
        const std::string& number = (*fields)[1];
        if (std::from_chars(number.data(), number.data() + number.size(), offset).ec == std::errc())
            outbox[(*fields)[0]] = {offset, (*fields)[2]};
    }
    return outbox;
}

bool save_outbox(const std::filesystem::path& folder, const Outbox& outbox) {
    std::string text;
    for (const auto& [log, sent] : outbox)
        text += formats::csv_line({log, std::to_string(sent.offset), sent.last_line});
    // replace gives back something that tests true on failure, hence the negation: true here means
    // the file was replaced.
    return !os::durable_file::replace(folder / OUTBOX_FILE, text);
}

Pending next_rows(const std::filesystem::path& path, LogKind kind, std::uint64_t offset, std::string_view origin,
                  const ResidentMap& residents, std::size_t max_rows) {
    Pending pending;
    // Set before the file is opened, so a log that cannot be read leaves the point where it was
    // instead of moving it back to 0.
    pending.end.offset = offset;
    std::ifstream in(path, std::ios::binary);
    if (!in) return pending;
    in.seekg(static_cast<std::streamoff>(offset));
    std::string chunk(MAX_READ, '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    chunk.resize(static_cast<std::size_t>(in.gcount()));
    const std::string log = path.filename().string();
    std::size_t at = 0;
    // Only rows put into the batch count towards max_rows; the header, empty lines and skipped
    // rows do not.
    while (pending.rows < max_rows) {
        const std::size_t end = chunk.find('\n', at);
        if (end == std::string::npos) {
            // A line longer than all we read is no row of ours: passed over.
            if (at == 0 && chunk.size() == MAX_READ) {
                pending.end = {offset + chunk.size(), {}};
                ++pending.skipped;
            }
            break;
        }
        std::string_view line(chunk.data() + at, end - at);
        const std::uint64_t line_offset = offset + at;
        at = end + 1;
        // Moved on before the row is judged, so refused rows are passed for good with the batch
        // around them. From offset 0, a header of "a,b\r\n" moves the end to 5, and the first
        // row's id is then made from offset 5.
        pending.end = {offset + at, line_hash(line)};  // with its CR, as resume_offset reads it
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line_offset == 0 || line.empty()) continue;  // the header
        const auto fields = formats::split_csv_line(line);
        std::optional<std::string> row;
        if (fields) row = batch_line(kind, *fields, session_id_of(origin, log, line_offset), residents);
        if (!row) {
            ++pending.skipped;
            continue;
        }
        pending.batch += *row;
        ++pending.rows;
    }
    return pending;
}

}  // namespace centre
