/*
 * Feeds the log files into a Tally row by row. Chunks go through a splitter kept for each kind of
 * file, and its lines go on to line(), where each is split into fields, parsed for its kind, and
 * then added or counted as skipped. The Tally also supplies the vocabulary that session and answer
 * rows are checked against.
 */
#include "report/log_reader.h"

#include "residents/resident_names.h"
#include "residents/resident_list.h"

namespace report {

namespace {

// A name longer than the game lets anyone type was put in by hand: it is
// read as the game would have kept it.
std::string_view name_as_kept(std::string_view name) {
    return residents::first_characters(name, residents::MAX_NAME_CHARACTERS);
}

}  // namespace

void LogReader::read(LogKind kind, std::string_view bytes) {
    // The kind itself is the index, so its values must stay within 0 to 2.
    LineSplitter& lines = lines_[static_cast<int>(kind)];
    lines.feed(bytes, [&](std::string_view text) { line(kind, text); });
    // Overlong lines are only reported as a number, so each adds one skip here to keep the skipped
    // count complete.
    for (std::size_t n = lines.take_overlong(); n > 0; --n) tally_.skip();
}

void LogReader::end_of_file(LogKind kind) {
    if (lines_[static_cast<int>(kind)].finish()) tally_.skip();
}

void LogReader::line(LogKind kind, std::string_view text) {
    // Blank lines and headers are not data, so they pass without raising the skipped count.
    if (text.empty() || is_header(kind, text)) return;
    if (!fields_.split(text)) {
        tally_.skip();
        return;
    }
    const Vocabulary& vocabulary = tally_.vocabulary();
    switch (kind) {
        case LogKind::players:
            if (auto row = player_row(fields_)) {
                // Names are cut the same way here and in answer rows, so that one person's name
                // comes out alike from both files.
                row->player = name_as_kept(row->player);
                // The return matters: whatever leaves the switch is counted as skipped below, so a
                // row is either added or skipped, not both.
                return tally_.add(*row);
            }
            break;
        case LogKind::sessions:
            if (const auto row = session_row(fields_, vocabulary)) return tally_.add(*row);
            break;
        case LogKind::answers:
            if (auto row = answer_row(fields_, vocabulary)) {
                // A row without a player keeps none, which stays distinct from an empty name.
                if (row->player) row->player = name_as_kept(*row->player);
                return tally_.add(*row);
            }
            break;
    }
    tally_.skip();
}

void read_residents(std::string_view text, Tally& tally) {
    for (const residents::Resident& person : residents::parse_resident_list(text)) tally.add_resident(person.id, person.name);
}

void read_logs(const LogTexts& texts, Tally& tally) {
    read_residents(texts.residents, tally);
    LogReader reader(tally);
    reader.read_file(LogKind::players, texts.players);
    reader.read_file(LogKind::sessions, texts.sessions);
    reader.read_file(LogKind::answers, texts.answers);
}

}  // namespace report
