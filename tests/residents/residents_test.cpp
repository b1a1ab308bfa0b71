// The residents' list and its side files: names as the staff type them, the
// list's text, the order of the chooser, each person's unfinished game, and
// renaming and removing a person in the files beside the logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "formats/csv.h"
#include "logs/answer_log_format.h"
#include "logs/answer_logger.h"
#include "logs/log_names.h"
#include "logs/side_files.h"
#include "residents/residents.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;
using residents::NameProblem;
using residents::Resident;

// file() begins its paths with this key and the answer rows carry it as their first field, so
// files the tests write by hand are the ones the stores open.
constexpr const char* KEY = "novari_53_emotion_recognition";

// Reads in binary, so the \r\n line ends that the tests compare arrive byte for byte on any
// platform. A file that cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held, in binary so that \r\n stays as given. The stream closes on
// return, so a store opened next finds the whole text.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Keeps the list's order, so a comparison with the result checks the order of the people as well
// as who is there.
std::vector<std::string> names_of(const std::vector<Resident>& list) {
    std::vector<std::string> names;
    for (const Resident& r : list) names.push_back(r.name);
    return names;
}

// The guest word is looked for after the outer spaces are gone, and as the whole name: " 손님 " is
// refused while "손님1" passes. A name refused as the guest word or as too long still comes back
// tidied, and the table checks that too.
TEST(ResidentNames, AreTidiedAndCheckedAsTyped) {
    const struct {
        std::string typed;
        std::string name;
        NameProblem problem;
    } cases[] = {
        {"김순자", "김순자", NameProblem::none},
        {"  김  순자 ", "김 순자", NameProblem::none},
        {"\xE3\x80\x80박영수\xC2\xA0", "박영수", NameProblem::none},  // ideographic and no-break spaces
        {"A-17, \"별\"", "A-17, \"별\"", NameProblem::none},
        {"", "", NameProblem::empty},
        {" \t ", "", NameProblem::empty},
        {"손님", "손님", NameProblem::guest_word},
        {" 손님 ", "손님", NameProblem::guest_word},
        {"손님1", "손님1", NameProblem::none},
        {"김\n순자", "", NameProblem::not_text},
        {"김\r", "", NameProblem::not_text},
        {"\x7F", "", NameProblem::not_text},
        {"\xE2\x80\xA8", "", NameProblem::not_text},  // line separator
        {"\xFF", "", NameProblem::not_text},
        {"\xEA\xB9", "", NameProblem::not_text},       // a syllable cut short
        {"\xC0\xAF", "", NameProblem::not_text},       // an overlong slash
        {"\xED\xA0\x80", "", NameProblem::not_text},   // a lone surrogate
        {std::string(30, 'a'), std::string(30, 'a'), NameProblem::none},
        {std::string(31, 'a'), std::string(31, 'a'), NameProblem::too_long},
    };
    for (const auto& c : cases) {
        const residents::CleanName clean = residents::clean_name(c.typed);
        EXPECT_EQ(clean.problem, c.problem) << c.typed;
        // For not_text the table's name is a filler: what clean_name leaves in its own name then
        // is not settled by this test.
        if (c.problem != NameProblem::not_text) {
            EXPECT_EQ(clean.name, c.name) << c.typed;
        }
    }
    std::string thirty_syllables;
    // One syllable is three bytes in UTF-8, so these thirty are 90 bytes and still pass, while a
    // thirty-first is refused: the limit counts characters, not bytes.
    for (int i = 0; i < 30; ++i) thirty_syllables += "가";
    EXPECT_EQ(residents::clean_name(thirty_syllables).problem, NameProblem::none);
    EXPECT_EQ(residents::clean_name(thirty_syllables + "가").problem, NameProblem::too_long);
    EXPECT_EQ(residents::without_last_character("김순자"), "김순");
    EXPECT_EQ(residents::without_last_character("a"), "");
    EXPECT_EQ(residents::without_last_character(""), "");
}

TEST(ResidentList, TextRoundTripsAnyNameAndGivesIdsToAListFromBefore) {
    // A list from before ids: its rows are read, and get ids when written.
    const std::string old_list = "player,added_at,last_played,continue_level\r\n"
                                 "\"김, \"\"순자\"\"\",2025-03-14T10:02:05,,0\r\n"
                                 "이영희,2025-03-15T09:00:00,2025-04-01T14:30:00,7\r\n";
    residents::ResidentListFile file = residents::parse_resident_file(old_list);
    ASSERT_EQ(file.rows.size(), 2u);
    // The old header has no id column, so the id is still empty after parsing; the switch is left
    // to the struct's default.
    EXPECT_EQ(file.rows[1], (Resident{"이영희", "2025-03-15T09:00:00", "2025-04-01T14:30:00", 7, ""}));
    // Writing the text is what hands out the missing ids, and it puts them into `file` as well, so
    // this call has to come before the ids are read below.
    const std::string text = residents::resident_file_text(file);
    ASSERT_EQ(file.rows[0].id.size(), 8u);
    EXPECT_NE(file.rows[0].id, file.rows[1].id);
    EXPECT_EQ(text, "player,added_at,last_played,continue_level,id,adapt_strength\r\n"
                    "\"김, \"\"순자\"\"\",2025-03-14T10:02:05,,0," + file.rows[0].id + ",1\r\n"
                    "이영희,2025-03-15T09:00:00,2025-04-01T14:30:00,7," + file.rows[1].id + ",1\r\n")
        << "a list from before the switch reads as on";
    EXPECT_EQ(residents::parse_resident_file(text).rows, file.rows);
    // A missing column already reads as on, so the round trip above would pass even if the switch
    // were not read; off has to come from the text itself.
    file.rows[1].adapt_strength = false;
    EXPECT_EQ(residents::parse_resident_file(residents::resident_file_text(file)).rows, file.rows);

    // A removed person keeps the id alone, which no new person is given.
    residents::ResidentListFile removed = residents::parse_resident_file(text + ",2025-01-01T00:00:00,,0,0000aaaa\r\n");
    // A row without a name is no person: the plain list has two names although the text has three
    // rows.
    EXPECT_EQ(names_of(residents::parse_resident_list(text + ",2025-01-01T00:00:00,,0,0000aaaa\r\n")),
              (std::vector<std::string>{"김, \"순자\"", "이영희"}));
    // The ids handed out are compared with the three in the list, not with one another.
    for (int i = 0; i < 50; ++i) {
        const std::string id = residents::new_resident_id(removed);
        EXPECT_TRUE(id != "0000aaaa" && id != file.rows[0].id && id != file.rows[1].id);
    }
}

TEST(ResidentList, RowsThatCannotBeReadAreKeptAsTheyStandThroughARewrite) {
    // The five that a rewrite used to drop for good, between rows that read.
    const std::vector<std::string> unreadable{
        "박영수 ,2025-05-01T00:00:00,,1,1234abcd",            // a trailing space in the name
        "최민수,2025-05-01T00:00:00,,,2345bcde",                // an empty level
        "정미자,2025-05-01T00:00:00,,1,3456cdef,extra",        // a switch neither 0 nor 1
        "강미자,2025-05-01T00:00:00,,1,3456cdee,1,x",          // an extra column
        "\"한복순,2025-05-01T00:00:00,,1,4567def0",            // an unclosed quote
        "오말순,2025-05-01T00:00:00,,1000,5678ef01",           // a level out of range
    };
    // The text begins with a byte order mark, which must not stick to the name of the first
    // column, and its header ends at id.
    std::string text = "\xEF\xBB\xBFplayer,added_at,last_played,continue_level,id\r\n"
                       "김순자,2025-03-14T10:02:05,,0,aaaa0001\r\n";
    for (const std::string& line : unreadable) text += line + "\r\n";
    text += "이영희,2025-03-15T09:00:00,,7,aaaa0002\r\n"
            "이영희,2025-03-16T09:00:00,,2,aaaa0003\r\n";  // a second row of one name
    residents::ResidentListFile file = residents::parse_resident_file(text);
    EXPECT_EQ(names_of(file.rows), (std::vector<std::string>{"김순자", "이영희"}));
    EXPECT_EQ(file.rows[1].continue_level, 7) << "the first row of a name counts";
    // The six lines of `unreadable` and the second row of 이영희 make seven: a repeated name is kept
    // in the same way as a row that does not parse.
    EXPECT_EQ(file.unreadable.size(), 7u);

    file.rows.push_back({"새사람", "2025-06-01T00:00:00", "", 0, "aaaa0004"});
    const std::string written = residents::resident_file_text(file);
    // The header and the rows that were read come out with the switch added, and the byte order
    // mark is gone. The kept lines gain nothing: the second 이영희 row still ends at its id. The
    // person pushed onto `rows` comes last.
    std::string expected = "player,added_at,last_played,continue_level,id,adapt_strength\r\n"
                           "김순자,2025-03-14T10:02:05,,0,aaaa0001,1\r\n";
    for (const std::string& line : unreadable) expected += line + "\r\n";
    expected += "이영희,2025-03-15T09:00:00,,7,aaaa0002,1\r\n"
                "이영희,2025-03-16T09:00:00,,2,aaaa0003\r\n"
                "새사람,2025-06-01T00:00:00,,0,aaaa0004,1\r\n";
    EXPECT_EQ(written, expected) << "every row stands where it stood";
}

TEST(ResidentList, ChooserShowsTheLastToPlayFirstThenTheNewest) {
    std::vector<Resident> list{{"가", "2025-01-01T00:00:00", "", 0},
                               {"나", "2025-01-02T00:00:00", "2025-02-01T10:00:00", 0},
                               {"다", "2025-01-03T00:00:00", "", 0},
                               {"라", "2025-01-01T00:00:00", "2025-02-03T10:00:00", 0},
                               {"마", "2025-01-03T00:00:00", "", 0}};
    // 라 played on 3 February and 나 on 1 February, so they lead. The others never played and go by
    // added_at, newest first: 다 and 마 share a time and stand in name order, then comes 가.
    residents::sort_for_choosing(list);
    EXPECT_EQ(names_of(list), (std::vector<std::string>{"라", "나", "다", "마", "가"}));
}

// Gives a test an empty directory of its own. Two calls of residents() make two stores over the
// same files, which is how the tests stand in for two copies of the program.
class ResidentFilesTest : public ::testing::Test {
protected:
    void SetUp() override { dir = test_env::make_temp_dir("ondari_residents_"); }
    void TearDown() override {
        // With an error code remove_all reports a failed delete there instead of throwing, so
        // leftovers in the directory do not fail a test that has passed.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    residents::Residents residents() { return residents::Residents(KEY, logs::LogPlace(dir)); }
    fs::path file(std::string_view suffix) const { return dir / (std::string(KEY) + std::string(suffix)); }

    fs::path dir;
};

TEST_F(ResidentFilesTest, AddingANameTwiceMakesOnePersonAndChoosesThem) {
    residents::Residents a = residents();
    ASSERT_EQ(a.add_and_choose(" 김순자 ", "2025-03-14T10:00:00"), NameProblem::none);
    ASSERT_TRUE(a.current());
    EXPECT_EQ(a.current()->name, "김순자");

    residents::Residents b = residents();
    // The second store has to find the person in the file. Adding the name again is not refused:
    // it chooses the person already there, and the later added_at is dropped.
    ASSERT_EQ(b.add_and_choose("김순자", "2025-03-15T10:00:00"), NameProblem::none);
    EXPECT_EQ(b.current()->added_at, "2025-03-14T10:00:00") << "the person already on the list";
    EXPECT_EQ(names_of(b.refresh()), (std::vector<std::string>{"김순자"}));
    EXPECT_EQ(b.add_and_choose("손님", "2025-03-15T10:00:00"), NameProblem::guest_word);
    EXPECT_EQ(b.current()->name, "김순자") << "a refused name changes nothing";
}

TEST_F(ResidentFilesTest, TwoCopiesAddingTheSameNamesAtOnceMakeOnePersonEach) {
    // Each copy has its own store and its own lock file handle, as two PCs would.
    constexpr int NAMES = 20;
    std::atomic<bool> go{false};
    const auto add_all = [&] {
        // The store is made before the wait, so once `go` turns true both threads go straight to
        // adding and their changes to the list are likely to meet.
        residents::Residents copy = residents();
        while (!go) std::this_thread::yield();
        for (int i = 0; i < NAMES; ++i) copy.add_and_choose("사람 " + std::to_string(i), "2025-03-14T10:00:00");
    };
    std::thread first(add_all), second(add_all);
    go = true;
    first.join();
    second.join();
    // A third store reads the list afresh, so this counts what reached the file, not what either
    // thread held.
    EXPECT_EQ(residents().refresh().size(), static_cast<std::size_t>(NAMES));
    const std::string text = read_file(file("_residents.csv"));
    // Parsing counts a repeated name once and could hide a doubled row, so the raw text is
    // searched: the first and the last place found must be the same one.
    EXPECT_EQ(text.find("사람 0,"), text.rfind("사람 0,")) << text;
}

TEST_F(ResidentFilesTest, TheUnfinishedGameGoesOnAtTheLevelAfterTheLastCleared) {
    residents::Residents r = residents();
    r.add_and_choose("김순자", "2025-03-14T10:00:00");
    EXPECT_EQ(r.continue_level(), std::nullopt) << "never played";

    const std::string id = r.current()->id;
    ASSERT_EQ(id.size(), 8u);
    // Starting a session sets last_played and the level to go on at. The level given is where the
    // session starts and does not count as cleared.
    r.note_session_started("2025-03-14T10:05:00", "5e55", 1);
    EXPECT_EQ(r.continue_level(), 1) << "stopped in level 1: it goes on there";
    r.note_level_cleared(1);
    r.note_level_cleared(2);
    EXPECT_EQ(r.continue_level(), 3);

    // Another copy (the next day's program) reads it from the list.
    residents::Residents next = residents();
    ASSERT_EQ(next.choose("김순자"), NameProblem::none);
    EXPECT_EQ(next.continue_level(), 3);
    EXPECT_EQ(next.current()->last_played, "2025-03-14T10:05:00");
    // The session starts at 3 and clears nothing, so the place stays at 3. Completing the game
    // then removes it, and there is nothing left to go on with.
    next.note_session_started("2025-03-15T10:00:00", "5e56", 3);
    EXPECT_EQ(next.continue_level(), 3) << "stopped again before clearing level 3";
    next.note_game_completed();
    EXPECT_EQ(next.continue_level(), std::nullopt);

    // A guest is nobody on the list, so the session started next must leave the players file with
    // the two rows of 김순자.
    next.choose_guest();
    next.note_session_started("2025-03-15T11:00:00", "5e57", 1);
    EXPECT_EQ(read_file(file("_players.csv")), "started_at,player,session\r\n2025-03-14T10:05:00," + id +
                                                   ",5e55\r\n2025-03-15T10:00:00," + id + ",5e56\r\n")
        << "the person by id, never by name; a guest's session has no row";
}

TEST_F(ResidentFilesTest, AListFromBeforeIdsGetsThemAndKeepsWhatItCannotRead) {
    // Seven rows of a list written before ids, five that cannot be read.
    const std::string bad = "박영수 ,2025-05-01T00:00:00,,1\r\n"
                            "최민수,2025-05-01T00:00:00,,\r\n"
                            "정미자,2025-05-01T00:00:00,,1,,x\r\n"
                            "\"한복순,2025-05-01T00:00:00,,1\r\n"
                            "오말순,2025-05-01T00:00:00,,1000\r\n";
    write_file(file("_residents.csv"), "player,added_at,last_played,continue_level\r\n김순자,2025-03-14T10:00:00,,0\r\n" +
                                           bad + "이영희,2025-03-15T10:00:00,,2\r\n");
    // Capturing starts before the store is made, so a message that comes with its first read of
    // the list is caught too.
    testing::internal::CaptureStderr();
    residents::Residents r = residents();
    EXPECT_EQ(names_of(r.refresh()), (std::vector<std::string>{"이영희", "김순자"}));
    ASSERT_EQ(r.add_and_choose("새사람", "2025-06-01T00:00:00"), NameProblem::none);
    ASSERT_EQ(r.rename("김순자", "김순례"), NameProblem::none);
    const std::string said = testing::internal::GetCapturedStderr();

    const std::string list = read_file(file("_residents.csv"));
    // The five rows are looked for as one block after a line end: in their old order, with nothing
    // added to them or put between them.
    EXPECT_NE(list.find("\r\n" + bad), std::string::npos) << "every row it cannot read stands as it stood:\n" << list;
    const residents::ResidentListFile parsed = residents::parse_resident_file(list);
    ASSERT_EQ(parsed.rows.size(), 3u);
    for (const Resident& person : parsed.rows) EXPECT_EQ(person.id.size(), 8u) << person.name;
    EXPECT_EQ(parsed.rows[0].name, "김순례");
    // Adding chose 새사람, who stands last of the three; renaming 김순자 afterwards must not move that
    // choice.
    EXPECT_EQ(r.current()->id, parsed.rows[2].id);
    // Said once, without a name.
    EXPECT_NE(said.find("5 row(s) of the list of residents"), std::string::npos) << said;
    // The same first and last place means one message, though the list went through a refresh, an
    // add and a rename.
    EXPECT_EQ(said.find("row(s)"), said.rfind("row(s)")) << said;
    for (const char* name : {"박영수", "최민수", "정미자", "한복순", "오말순", "김순자"}) {
        EXPECT_EQ(said.find(name), std::string::npos) << said;
    }
}

// A players file and an answer log from before ids, of three people, one of
// whom has a comma and quotes in the name; an old row without the player
// column; a torn line. Rows with ids after them, which no change touches.
class SideFilesTest : public ResidentFilesTest {
protected:
    void SetUp() override {
        ResidentFilesTest::SetUp();
        residents::Residents r = residents();
        // One name needs quotes in CSV, and one is the word that ends the old header, so a rename
        // by plain search and replace would damage the header.
        for (const char* name : {"김순자", "이, \"영희\"", "player"}) r.add_and_choose(name, "2025-03-14T10:00:00");
        players = "started_at,player\r\n"
                  "2025-03-14T10:05:00,김순자\r\n"
                  "2025-03-14T11:00:00,\"이, \"\"영희\"\"\"\r\n"
                  "2025-03-15T10:05:00,김순자\r\n"
                  "2025-03-15T11:00:00,player\r\n";
        answers = logs::answer_log_header(11) + "\r\n" +
                  answer_row("2025-03-01T09:00:00", "") + answer_row("2025-03-14T10:05:00", "김순자") +
                  answer_row("2025-03-14T11:00:00", "이, \"영희\"") + answer_row("2025-03-15T10:05:00", "김순자") +
                  answer_row("2025-03-15T12:00:00", "");
        // Goes in right behind the header's line end: a row of eleven fields without a player.
        // Code that took the last field for the player would read its 5.0 as a name.
        answers.insert(answers.find("\r\n") + 2, "novari_53_emotion_recognition,2025-02-01T09:00:00,"
                                                 "2025-02-01T09:00:05,1,1,woman,sad,sad;happy;calm,sad,1,5.0\r\n");
        // The rows below name a person by this id, so it has to be a real one. Renaming and
        // removing must pass such rows by, as they hold no name.
        const std::string id = r.refresh()[0].id;
        ASSERT_FALSE(id.empty());
        players += "2025-03-16T10:00:00," + id + ",5e55\r\n";
        logs::AnswerRecord with_id{"2025-03-16T10:00:00", "2025-03-16T10:00:01", 1, 1, "man", "sad",
                                      {"sad", "happy", "calm"}, "sad", true, 50, id, "5e55"};
        answers += logs::answer_log_line(KEY, with_id);
        // No line end follows, so this has to be the last thing added. The rewrites must copy it
        // as it stands, since the expected texts keep it.
        answers += "novari_53_emotion_recognition,2025-03-15T12:00:00,2025";  // torn off mid-write
        // Not a real session log: any bytes do, as the tests check that they come through
        // unchanged. The name in it would give a rewrite away.
        sessions = "game,status,...\r\nany,bytes,김순자\r\n";
        write_file(file("_players.csv"), players);
        write_file(file("_answers.csv"), answers);
        write_file(file("_sessions.csv"), sessions);
    }
    static std::string answer_row(const std::string& started_at, const std::string& player) {
        logs::AnswerRecord r{started_at, started_at, 1, 1, "woman", "sad", {"sad", "happy", "calm"},
                                "sad", true, 50, player};
        // As rows were written before the session column: twelve fields.
        std::string line = logs::answer_log_line(KEY, r);
        // Takes off the \r\n, then cuts at the last comma three times, which leaves twelve of
        // fifteen fields with the player last. A comma inside a quoted name is not reached,
        // because the three fields cut off hold none.
        line.resize(line.size() - 2);
        for (int later_columns = 3; later_columns > 0; --later_columns) line.resize(line.rfind(','));
        return line + "\r\n";
    }

    // The exact bytes written to the three files. The tests edit copies of them and compare whole
    // files, so a change anywhere else shows.
    std::string players, answers, sessions;
};

TEST_F(SideFilesTest, RenamingChangesTheNameInEveryRowAndNothingElse) {
    residents::Residents r = residents();
    ASSERT_EQ(r.choose("김순자"), NameProblem::none);
    ASSERT_EQ(r.rename("김순자", " 김, 순자 "), NameProblem::none);
    EXPECT_EQ(r.current()->name, "김, 순자") << "the current player follows";

    std::string expected_players = players;
    // The pattern is a comma, the nine bytes of the name and \r; the ten bytes replaced leave the
    // \r in place. The \r ties the match to the last field of a row, and the quoted new name does
    // not match again, so the loop ends.
    for (std::size_t at; (at = expected_players.find(",김순자\r")) != std::string::npos;) {
        expected_players.replace(at, 10, ",\"김, 순자\"");
    }
    EXPECT_EQ(read_file(file("_players.csv")), expected_players);
    std::string expected_answers = answers;
    for (std::size_t at; (at = expected_answers.find(",김순자\r")) != std::string::npos;) {
        expected_answers.replace(at, 10, ",\"김, 순자\"");
    }
    EXPECT_EQ(read_file(file("_answers.csv")), expected_answers);
    EXPECT_EQ(read_file(file("_sessions.csv")), sessions) << "the session log is never rewritten";
    // The three were added at the same time and have not played, so the names decide: player, then
    // 김, then 이.
    EXPECT_EQ(names_of(r.refresh()), (std::vector<std::string>{"player", "김, 순자", "이, \"영희\""}));

    EXPECT_EQ(r.rename("이, \"영희\"", "player"), NameProblem::taken);
    EXPECT_EQ(r.rename("없는 사람", "새 이름"), NameProblem::missing);
    EXPECT_EQ(r.rename("player", "손님"), NameProblem::guest_word);
    EXPECT_EQ(read_file(file("_players.csv")), expected_players) << "a refused rename changes no file";

    // A name equal to a header's last word is only ever a row.
    ASSERT_EQ(r.rename("player", "박영수"), NameProblem::none);
    // The header is 17 characters and \r\n, 19 in all, and must still say player after the person
    // of that name has another.
    EXPECT_EQ(read_file(file("_players.csv")).substr(0, 19), "started_at,player\r\n");
    EXPECT_NE(read_file(file("_players.csv")).find("2025-03-15T11:00:00,박영수\r\n"), std::string::npos);
}

TEST_F(SideFilesTest, RemovingTakesTheNameOutOfEveryFileButTheSessionLog) {
    residents::Residents r = residents();
    ASSERT_EQ(r.choose("이, \"영희\""), NameProblem::none);
    ASSERT_EQ(r.remove("이, \"영희\""), NameProblem::none);
    EXPECT_FALSE(r.current()) << "the removed person no longer plays";
    EXPECT_EQ(names_of(r.refresh()), (std::vector<std::string>{"player", "김순자"}));

    const std::string field = "," + formats::csv_field("이, \"영희\"");
    std::string expected_players = players;
    // The whole row goes: 19 characters of time, the comma with the quoted name, and 2 for the
    // line end.
    expected_players.erase(expected_players.find("2025-03-14T11:00:00"), 19 + field.size() + 2);
    EXPECT_EQ(read_file(file("_players.csv")), expected_players);
    // The answers stay, without the name: they still count for the whole place.
    std::string expected_answers = answers;
    // `field` includes its comma, so one is put back: the row keeps its twelve fields, the last
    // one empty.
    expected_answers.replace(expected_answers.find(field), field.size(), ",");
    EXPECT_EQ(read_file(file("_answers.csv")), expected_answers);
    EXPECT_EQ(read_file(file("_sessions.csv")), sessions);
    EXPECT_EQ(r.remove("이, \"영희\""), NameProblem::missing);
    const std::string list = read_file(file("_residents.csv"));
    EXPECT_EQ(list.find("영희"), std::string::npos) << list;
    // Four line ends: the header, the two people left, and the row that holds the id and no name.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 4) << "the removed person's id stays, alone: " << list;
}

TEST_F(SideFilesTest, RowsAppendedWhileAPersonIsRenamedAreAllKept) {
    // One copy appends answer rows as fast as it can while another renames
    // back and forth: every rewrite waits for the rows, and no row goes to
    // a file that a rewrite has replaced.
    constexpr int ROWS = 1000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        logs::AnswerLogger log(KEY, logs::LogPlace(dir));
        // These rows carry 김순자 even at moments when the person is called 김순자2, and a later rename
        // may change them, so the name cannot be used to count them.
        for (int i = 0; i < ROWS; ++i) log.append({"2025-04-01T10:00:00", "2025-04-01T10:00:01", 1, 1, "man", "sad",
                                                   {"sad", "calm", "happy"}, "sad", true, 10, "김순자"});
        done = true;
    });
    residents::Residents r = residents();
    int renames = 0;
    // Renames as long as rows arrive, and at least twice even if the writer finishes first. Even
    // counts go to 김순자2, odd ones back.
    while (!done || renames < 2) {
        r.rename(renames % 2 == 0 ? "김순자" : "김순자2", renames % 2 == 0 ? "김순자2" : "김순자");
        ++renames;
    }
    writer.join();
    const std::string text = read_file(file("_answers.csv"));
    std::size_t rows = 0;
    // Counts by the second time field, which an appended row has once and no row of the fixture
    // has, whatever name the row now bears.
    for (std::size_t at = text.find("2025-04-01T10:00:01"); at != std::string::npos;
         at = text.find("2025-04-01T10:00:01", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, static_cast<std::size_t>(ROWS));
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no hidden file is left behind";
    }
}

TEST_F(ResidentFilesTest, AReplacementThatCannotBeFinishedLeavesTheOldFile) {
    write_file(dir / "list.csv", "old\r\n");
    // Some text has been written when the callback gives up, so the old bytes survive only if the
    // new text is kept apart until it is complete.
    const auto failed = logs::log_file::replace_file(dir / "list.csv", [](const logs::log_file::TextSink& write) {
        write("new, half written");
        return false;  // as a source that could not be read to its end
    });
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(read_file(dir / "list.csv"), "old\r\n");
    // Hands on the sink's own answer, so a failed write would make the replacement fail instead of
    // passing for a finished one.
    const auto done = logs::log_file::replace_file(
        dir / "list.csv", [](const logs::log_file::TextSink& write) { return write("new\r\n"); });
    EXPECT_TRUE(done.ok()) << done.reason;
    EXPECT_EQ(read_file(dir / "list.csv"), "new\r\n");
    // The plain fixture puts nothing into the directory, so list.csv is the one entry expected.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file stays";
}

}  // namespace
