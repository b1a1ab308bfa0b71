#include "report/log_reader.h"

#include "support/resident_list.h"

namespace report {

void LogReader::read(LogKind kind, std::string_view bytes) {
    lines_[static_cast<int>(kind)].feed(bytes, [&](std::string_view text) { line(kind, text); });
}

void LogReader::end_of_file(LogKind kind) {
    if (lines_[static_cast<int>(kind)].finish()) tally_.skip();
}

void LogReader::line(LogKind kind, std::string_view text) {
    if (text.empty() || is_header(kind, text)) return;
    if (!fields_.split(text)) {
        tally_.skip();
        return;
    }
    const Vocabulary& vocabulary = tally_.vocabulary();
    switch (kind) {
        case LogKind::players:
            if (const auto row = player_row(fields_)) return tally_.add(*row);
            break;
        case LogKind::sessions:
            if (const auto row = session_row(fields_, vocabulary)) return tally_.add(*row);
            break;
        case LogKind::answers:
            if (const auto row = answer_row(fields_, vocabulary)) return tally_.add(*row);
            break;
    }
    tally_.skip();
}

void read_residents(std::string_view text, Tally& tally) {
    for (const support::Resident& person : support::parse_resident_list(text)) tally.add_resident(person.id, person.name);
}

void read_logs(const LogTexts& texts, Tally& tally) {
    read_residents(texts.residents, tally);
    LogReader reader(tally);
    reader.read_file(LogKind::players, texts.players);
    reader.read_file(LogKind::sessions, texts.sessions);
    reader.read_file(LogKind::answers, texts.answers);
}

}  // namespace report
