/*
 * Runs the centre's code inside the test's own process, from the text of a batch to the state
 * worked out for a resident. parse_batch turns text into rows or a single error; a CentreStore
 * opened on a folder takes such rows, keeps each one once and answers with residents and their
 * states. The tests that need files share a fixture that starts the crypto and gives every test
 * its own folder. Times are handed in as numbers or text, so expiry and order are tested without
 * waiting. A restart is played by opening a second store on the same folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "centre/answer_index.h"
#include "centre/centre_store.h"
#include "centre/rate_limit.h"
#include "centre/row_checks.h"
#include "centre/secrets.h"
#include "os/durable_file.h"
#include "test_env.h"

namespace {

const std::string SESSION = "0123456789abcdef0123456789abcdef";
// The three rows have the form of a batch: the kind first, then the fields. The session row has
// its id right after the kind, while the other two end with it, so the tests cut them differently
// to get the log's line.
const std::string SESSION_ROW =
    "session," + SESSION + ",novari_53_emotion_recognition,stopped,2025-03-14T10:21:30,2025-03-14T10:23:01,90,ko,0,6,1,0,0,6";
// Thirteen fields follow the kind, the session last, so a test adds the optional strength and mode
// just by appending text such as ",100,training".
const std::string ANSWER_ROW = "answer,novari_53_emotion_recognition,2025-03-14T10:21:30,2025-03-14T10:21:34,1,1,"
                               "woman,happy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION;
const std::string PLAYER_ROW = "player,2025-03-14T10:21:30,3f9c01ab," + SESSION;

// Binary mode keeps every \r\n as it was written, which the line counts and whole-line comparisons
// rely on. A file that cannot be opened reads as empty text.
std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". The parts looked for here, a line end or a row with its line end, cannot overlap
// themselves.
int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// googletest makes a new object for each test, so dir is never shared, and TearDown removes it
// even after a failed expectation. If the crypto does not start, the ASSERT in SetUp keeps the
// test's body from running.
class CentreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(centre::start_crypto());
        dir = test_env::make_temp_dir("ondari_centre");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// The batch mixes \r\n and \n and has one blank line, which gives no row: seven lines become six
// rows, in the order they were sent.
TEST(RowChecks, GoodRowsOfEveryKindBecomeTheirLogsLines) {
    // Answer rows of every length the log has had since the session column:
    // with the strength (the face at rest is 0) and the mode, or without.
    const auto batch = centre::parse_batch(SESSION_ROW + "\r\n" + ANSWER_ROW + "\n\n" + PLAYER_ROW + "\n" +
                                           ANSWER_ROW + ",0\n" + ANSWER_ROW + ",100,training\n" + ANSWER_ROW +
                                           ",10,checkup\n");
    // The text after << is evaluated only when the assertion fails, so std::get for the error
    // cannot throw on a good batch.
    ASSERT_TRUE(std::holds_alternative<std::vector<centre::Row>>(batch)) << std::get<centre::BatchError>(batch).message;
    const auto& rows = std::get<std::vector<centre::Row>>(batch);
    ASSERT_EQ(rows.size(), 6u);
    // "answer," is 7 characters. What is left is the log's line, its end made \r\n even though
    // this row came with a bare \n.
    EXPECT_EQ(rows[5].line, ANSWER_ROW.substr(7) + ",10,checkup\r\n");
    EXPECT_EQ(rows[5].player, "3f9c01ab");
    // The session's log line has neither the kind nor the id: 8 characters for "session,", 32 for
    // the id and 1 for the comma are cut, 41 in all. The id is still known through the row's
    // session field.
    EXPECT_EQ(rows[0].line, SESSION_ROW.substr(8 + SESSION.size() + 1) + "\r\n");
    EXPECT_EQ(rows[1].line, ANSWER_ROW.substr(7) + "\r\n");
    EXPECT_EQ(rows[2].line, "2025-03-14T10:21:30,3f9c01ab," + SESSION + "\r\n");
    for (const auto& row : rows) EXPECT_EQ(row.session, SESSION);
}

// Each bad row stands between two good ones, so the test also shows that good rows do not get
// through beside a bad one, and that the line number counts from 1.
TEST(RowChecks, OneBadFieldRefusesTheBatchNamingLineAndColumnButNotTheValue) {
    struct Case {
        std::string row;
        std::string names;
    };
    // The part shared by most answer cases, up to the person. Each case appends mood, options,
    // chosen, correct, seconds, player and session, with one thing wrong in it.
    const std::string a = "answer,novari_53_emotion_recognition,2025-03-14T10:21:30,2025-03-14T10:21:34,1,1,woman,";
    // Accepted answers have 13, 14 or 15 fields after the kind. Leaving the player out makes 12
    // and an extra "x" makes 16, and both are refused by count. An empty field still counts as
    // there: ",70," has a mode, which is empty and refused, while a row ending after the strength
    // is accepted.
    const Case cases[] = {
        {"answer,novari_53_emotion_recognition,2025-03-14T10:21:30,2025-03-14T10:21:34,1,1,woman,happy,happy;sad;calm,"
         "sad,0,3.9,김순자," + SESSION,
         "column player"},
        {a + "happy,happy;sad;calm,sad,0,3.9,3f9c01ab,", "column session"},
        {a + "joy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION, "column mood"},
        {a + "happy,happy;sad;calm,sad,0,3.9," + SESSION, "answer fields expected"},
        {a + "happy,happy;sad;calm,sad,yes,3.9,3f9c01ab," + SESSION, "column correct"},
        // The strength in whole percent up to 100, the mode one of its two words.
        {a + "happy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION + ",101,training", "column strength"},
        {a + "happy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION + ",70.5,training", "column strength"},
        {a + "happy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION + ",-10,training", "column strength"},
        {a + "happy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION + ",,training", "column strength"},
        {a + "happy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION + ",70,Training", "column mode"},
        {a + "happy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION + ",70,", "column mode"},
        {a + "happy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION + ",70,checkup,x", "answer fields expected"},
        {"session," + SESSION + ",other_game,stopped,2025-03-14T10:21:30,2025-03-14T10:23:01,90,ko,0,6,1,0,0,6",
         "column game"},
        {"session," + SESSION + ",novari_53_emotion_recognition,stopped,2025-03-14 10:21,2025-03-14T10:23:01,90,ko,0,6,"
         "1,0,0,6",
         "column started_at"},
        {"session,short,novari_53_emotion_recognition", "column session"},
        {"player,2025-03-14T10:21:30,박영희," + SESSION, "column player"},
        {"residents,x", "kind"},
        {"answer,\"open", "not a CSV line"},
    };
    for (const Case& c : cases) {
        const auto batch = centre::parse_batch(SESSION_ROW + "\r\n" + c.row + "\r\n" + PLAYER_ROW + "\r\n");
        ASSERT_TRUE(std::holds_alternative<centre::BatchError>(batch)) << c.row;
        const std::string& message = std::get<centre::BatchError>(batch).message;
        // The message must give both the place and the column, or the count or kind at fault.
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
        EXPECT_NE(message.find(c.names), std::string::npos) << message;
        // The player column of two cases holds a person's name instead of an id. The refusal may
        // name the column but must not repeat what stood in it.
        EXPECT_EQ(message.find("김순자"), std::string::npos);
        EXPECT_EQ(message.find("박영희"), std::string::npos);
    }
    // A batch of nothing but blank lines is an error too, not an empty list of rows.
    EXPECT_TRUE(std::holds_alternative<centre::BatchError>(centre::parse_batch("\r\n")));
}

TEST(RateLimit, EachAddressAndAllTogetherGetLimitedTriesInTheWindow) {
    // Two tries for one address in a window of 60. The time is passed with each call, so the test
    // moves the clock by hand.
    centre::RateLimit limit(2, 60);
    EXPECT_TRUE(limit.allow("a", 0));
    EXPECT_TRUE(limit.allow("a", 1));
    // At 59 the tries at 0 and 1 are both still in the window, so a third is refused. Another
    // address at the same moment is not touched by that.
    EXPECT_FALSE(limit.allow("a", 59));
    EXPECT_TRUE(limit.allow("b", 59));
    EXPECT_TRUE(limit.allow("a", 61));  // the first try has left the window
    // Many addresses share a limit of four times one's (8 here).
    for (const char* address : {"c", "c", "d", "d", "e", "e"}) EXPECT_TRUE(limit.allow(address, 62));
    // In the window are b's try at 59, a's at 61 and the six at 62, which makes eight. The refused
    // try of a at 59 is not among them; if it were, the last e would already have been refused.
    EXPECT_FALSE(limit.allow("f", 62));
    // By 121 b's try at 59 is 62 old and has left the window, so there is room under the shared
    // limit of eight again.
    EXPECT_TRUE(limit.allow("f", 121));
}

TEST_F(CentreFiles, APairingCodeIsTakenOnceInItsTenMinutesAndVoidAfterTenWrongTries) {
    const auto code = centre::make_pair_code(dir, 1000);
    ASSERT_TRUE(code);
    ASSERT_EQ(code->size(), 6u);
    // The file for the code must not hold it in plain text.
    EXPECT_EQ(read_all(dir / centre::PAIR_FILE).find(*code), std::string::npos);
    // The code differs from run to run, so a fixed wrong guess could by chance be right. The guess
    // is chosen against the code instead.
    const std::string wrong = *code == "000000" ? "000001" : "000000";
    EXPECT_EQ(centre::take_pair_code(dir, wrong, 1001), centre::PairCheck::wrong);
    // The end of the code's time is exclusive: at exactly PAIR_CODE_SECONDS after it was made it
    // no longer counts. Asking then does not delete it, since the next line, with an earlier time,
    // still takes it.
    EXPECT_EQ(centre::take_pair_code(dir, *code, 1000 + centre::PAIR_CODE_SECONDS), centre::PairCheck::none);
    EXPECT_EQ(centre::take_pair_code(dir, *code, 1002), centre::PairCheck::taken);
    // A code is used up by the first device that takes it, so the same digits a second later find
    // none.
    EXPECT_EQ(centre::take_pair_code(dir, *code, 1003), centre::PairCheck::none);

    const auto second = centre::make_pair_code(dir, 2000);
    ASSERT_TRUE(second);
    const std::string other = *second == "000000" ? "000001" : "000000";
    // Each of the allowed wrong tries is answered with wrong, the last one as well. The wrong try
    // at the first code is not carried over to this one.
    for (int i = 0; i < centre::PAIR_CODE_TRIES; ++i)
        EXPECT_EQ(centre::take_pair_code(dir, other, 2001), centre::PairCheck::wrong);
    // The right code comes too late here: it is two seconds old, but the wrong tries have used it
    // up.
    EXPECT_EQ(centre::take_pair_code(dir, *second, 2002), centre::PairCheck::none);
}

TEST_F(CentreFiles, OnlyATokensHashIsKeptAndARevokedTokenIsRefused) {
    const auto first = centre::add_device(dir, "2025-03-14T10:00:00");
    const auto second = centre::add_device(dir, "2025-03-14T10:00:01");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->token.size(), 64u);
    EXPECT_EQ(read_all(dir / centre::DEVICES_FILE).find(first->token), std::string::npos);
    // The check works on a list read from the folder, so the list is read again after the revoking
    // further down.
    auto devices = centre::load_devices(dir);
    EXPECT_EQ(centre::device_of_token(devices, first->token)->id, first->device.id);
    std::string near = first->token;
    // Just the last of the 64 characters is changed, so a comparison that stopped early would let
    // this token through.
    near.back() = near.back() == '0' ? '1' : '0';
    EXPECT_FALSE(centre::device_of_token(devices, near));
    EXPECT_FALSE(centre::device_of_token(devices, ""));
    ASSERT_TRUE(centre::revoke_device(dir, first->device.id, "2025-03-15T09:00:00"));
    devices = centre::load_devices(dir);
    EXPECT_FALSE(centre::device_of_token(devices, first->token));
    // Revoking goes by the device's id, so the other device's token keeps working. An id that is
    // not on the list is reported as a failure.
    EXPECT_TRUE(centre::device_of_token(devices, second->token));
    EXPECT_FALSE(centre::revoke_device(dir, "nobody00", "2025-03-15T09:00:00"));
}

TEST_F(CentreFiles, DevicesPairedAndRevokedAtOnceAreAllKept) {
    // As the service pairs while IT revokes from the command line: each
    // change holds the lock, so none is lost to another's.
    const auto first = centre::add_device(dir, "2025-03-14T10:00:00");
    ASSERT_TRUE(first);
    // Six threads add eight devices each while a seventh revokes the first device and makes
    // pairing codes in the same folder. A change that read the list before another's write and
    // wrote it back afterwards would lose a device.
    std::vector<std::thread> pairing;
    for (int t = 0; t < 6; ++t)
        pairing.emplace_back([this] {
            for (int i = 0; i < 8; ++i) EXPECT_TRUE(centre::add_device(dir, "2025-03-14T10:00:01"));
        });
    std::thread revoking([&] {
        EXPECT_TRUE(centre::revoke_device(dir, first->device.id, "2025-03-14T10:00:02"));
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(centre::make_pair_code(dir, 1000));
    });
    // Every thread has to end before the list is read, and a std::thread destroyed while still
    // joinable ends the whole program.
    for (auto& t : pairing) t.join();
    revoking.join();
    const auto devices = centre::load_devices(dir);
    // The first device and 6 times 8 more make 49. The revoked one is still counted: revoking
    // leaves it on the list and makes its token useless.
    EXPECT_EQ(devices.size(), 49u);
    EXPECT_FALSE(centre::device_of_token(devices, first->token));
}

TEST_F(CentreFiles, ThePasswordIsKeptAsASlowHash) {
    // With no password set yet, nothing matches.
    EXPECT_FALSE(centre::password_matches(dir, "anything"));
    ASSERT_TRUE(centre::set_password(dir, "correct horse"));
    // rfind with position 0 looks at the very start only, so this asks whether the file begins
    // with the mark of an Argon2 hash.
    EXPECT_EQ(read_all(dir / centre::PASSWORD_FILE).rfind("$argon2", 0), 0u);
    EXPECT_TRUE(centre::password_matches(dir, "correct horse"));
    EXPECT_FALSE(centre::password_matches(dir, "correct hors"));
}

TEST_F(CentreFiles, EveryRowGoesInOnceHoweverOftenItIsSentAlsoAcrossARestart) {
    // One row of each kind, so each of the three logs gets a row. The session's log line does not
    // hold its id, so a repeat of it cannot be told from that log's line alone.
    const auto rows = std::get<std::vector<centre::Row>>(centre::parse_batch(SESSION_ROW + "\n" + ANSWER_ROW + "\n" + PLAYER_ROW));
    {
        // The braces end this store before the next one opens the folder, so the second has to
        // learn what is already there from the files.
        centre::CentreStore store(dir);
        ASSERT_TRUE(store.open());
        const centre::Stored first = store.store(rows);
        EXPECT_EQ(first.new_rows, 3u);
        EXPECT_TRUE(first.on_disk);
        // Sending the same rows again is no error, it just adds nothing. That is what lets a
        // device repeat a batch whose answer it never got.
        EXPECT_EQ(store.store(rows).new_rows, 0u);
    }
    centre::CentreStore again(dir);
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.store(rows).new_rows, 0u);
    for (const char* suffix : {"_sessions.csv", "_answers.csv", "_players.csv"}) {
        const std::string text = read_all(dir / (std::string("novari_53_emotion_recognition") + suffix));
        EXPECT_EQ(count_of(text, "\r\n"), 2) << suffix;  // the header and the row
    }
}

TEST_F(CentreFiles, ASessionRowIndexedButNotInTheLogGoesInAtTheNextStart) {
    // As the centre leaves it when it ends between the index's entry and the row.
    const std::string row = SESSION_ROW.substr(8 + SESSION.size() + 1);
    // The index entry pairs the session's id with its whole log line, quoted because the line has
    // commas in it. The call's result tests as false when the file was written.
    ASSERT_FALSE(os::durable_file::replace(dir / std::string(centre::SESSION_INDEX_FILE),
                                                std::string(centre::SESSION_INDEX_HEADER) + "\r\n" + SESSION + ",\"" +
                                                    row + "\"\r\n"));
    centre::CentreStore store(dir);
    ASSERT_TRUE(store.open());
    // The log is read before any row is sent, so the line found in it was put there by open() from
    // the index.
    const std::string log = read_all(dir / "novari_53_emotion_recognition_sessions.csv");
    EXPECT_EQ(count_of(log, row + "\r\n"), 1);
    const auto rows = std::get<std::vector<centre::Row>>(centre::parse_batch(SESSION_ROW));
    EXPECT_EQ(store.store(rows).new_rows, 0u);
    // The device's repeat of the row must leave the log exactly as the repair made it, byte for
    // byte.
    EXPECT_EQ(read_all(dir / "novari_53_emotion_recognition_sessions.csv"), log);
}

TEST_F(CentreFiles, ANameAddedTwiceIsOneResident) {
    centre::CentreStore store(dir);
    ASSERT_TRUE(store.open());
    const auto first = store.add_resident(" 김순자 ", "2025-03-14T10:00:00");
    // The first name came with a space on either side. They are trimmed before the comparison, so
    // both calls give the same id and the list has one entry.
    const auto second = store.add_resident("김순자", "2025-03-14T10:00:02");
    ASSERT_TRUE(first.resident && second.resident);
    EXPECT_EQ(first.resident->id, second.resident->id);
    EXPECT_EQ(store.residents().size(), 1u);
    // A word that stands for a guest is refused as a name.
    EXPECT_EQ(store.add_resident("손님", "2025-03-14T10:00:03").problem, residents::NameProblem::guest_word);
    EXPECT_EQ(store.rename_resident(first.resident->id, "김순희").resident->name, "김순희");
    // A device that was offline brings older news: the newer stays.
    EXPECT_EQ(store.note_progress(first.resident->id, "2025-03-15T10:00:00", 7).resident->continue_level, 7);
    // The times have a fixed width from year to second, so the later one is known by comparing
    // them. This news is from the 14th, the level 7 from the 15th, so 3 does not replace it.
    EXPECT_EQ(store.note_progress(first.resident->id, "2025-03-14T12:00:00", 3).resident->continue_level, 7);
    EXPECT_EQ(store.residents().front().continue_level, 7);
    EXPECT_EQ(store.residents().front().last_played, "2025-03-15T10:00:00");
    EXPECT_EQ(store.remove_resident(first.resident->id), residents::NameProblem::none);
    EXPECT_TRUE(store.residents().empty());
    // The id is gone after the first removal, so a second one reports it as missing.
    EXPECT_EQ(store.remove_resident(first.resident->id), residents::NameProblem::missing);
}

// An answer row of a batch: its game's start, when answered, level and
// question, mood, right or not, the face's strength and the mode.
std::string answer(const std::string& player, const std::string& session, const std::string& started,
                   const std::string& answered, int level, int question, const std::string& mood, bool right,
                   int strength, const std::string& mode) {
    // The options are always the same three, and a wrong answer always chose "calm". So mood has
    // to be one of the three, and a wrong answer should be made for "happy" or "sad", or the row
    // would contradict itself.
    return "answer,novari_53_emotion_recognition," + started + "," + answered + "," + std::to_string(level) + "," +
           std::to_string(question) + ",woman," + mood + ",happy;sad;calm," + (right ? mood : "calm") + "," +
           (right ? "1" : "0") + ",2.0," + player + "," + session + "," + std::to_string(strength) + "," + mode + "\n";
}

TEST_F(CentreFiles, TheAnswerIndexReadsWhatTheLogGainedAndAllOfALogNotTheSame) {
    const std::filesystem::path log = dir / "answers.csv";
    // The line as it stands in the log. The question is also the last digit of the answer's time,
    // so it has to stay a single digit, and all rows come out equally long.
    const auto row = [](const std::string& player, int question) {
        return answer(player, SESSION, "2025-03-14T10:21:30", "2025-03-14T10:21:3" + std::to_string(question), 1,
                      question, "happy", true, 100, "training").substr(7);  // without the batch's kind
    };
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the index looks at it.
    const auto write = [&](const std::string& text, std::ios::openmode mode) {
        std::ofstream(log, std::ios::binary | mode) << text;
    };
    write("header\r\n" + row("aaaa0001", 1) + row("bbbb0002", 2) + row("aaaa0001", 3), std::ios::trunc);
    centre::AnswerIndex index(log);
    // catch_up gives back the players whose lines changed. The extra brackets keep the macro from
    // taking the comma between the two ids as the start of another argument.
    EXPECT_EQ(index.catch_up(), (std::set<std::string>{"aaaa0001", "bbbb0002"}));
    EXPECT_EQ(index.lines_of("aaaa0001"), row("aaaa0001", 1) + row("aaaa0001", 3));
    // A row, and half of one still being written.
    write(row("bbbb0002", 4) + row("cccc0003", 5).substr(0, 20), std::ios::app);
    // The half row has no line end yet, so its player is not reported and the index does not read
    // past the row before it.
    EXPECT_EQ(index.catch_up(), std::set<std::string>{"bbbb0002"});
    EXPECT_EQ(index.lines_of("bbbb0002"), row("bbbb0002", 2) + row("bbbb0002", 4));
    EXPECT_TRUE(index.catch_up().empty());
    // Another file in its place (a piece taken back, other rows where it stood).
    write("header\r\n" + row("aaaa0001", 6) + row("cccc0003", 7) + row("cccc0003", 8) + row("cccc0003", 9),
          std::ios::trunc);
    // The new file has four rows of the same length as the four read before, so it ends exactly
    // where the index had read to, and reading on from there would find nothing. The player
    // bbbb0002 is reported too, because her lines are gone.
    EXPECT_EQ(index.catch_up(), (std::set<std::string>{"aaaa0001", "bbbb0002", "cccc0003"}));
    EXPECT_EQ(index.lines_of("aaaa0001"), row("aaaa0001", 6));
    EXPECT_EQ(index.lines_of("bbbb0002"), "");
}

TEST_F(CentreFiles, AResidentsStateFollowsFromTheRowsOfEveryDevice) {
    centre::CentreStore store(dir);
    ASSERT_TRUE(store.open());
    const std::string id = store.add_resident("김순자", "2025-03-01T09:00:00").resident->id;
    const std::string game1 = std::string(32, 'a');
    const std::string game2 = std::string(32, 'b');
    const std::string check = std::string(32, 'c');
    const std::string t1 = "2025-03-10T10:00:00";
    const std::string t2 = "2025-03-12T10:00:00";
    const std::string t3 = "2025-03-13T10:00:00";
    // Sent out of order (a device offline for a while, another one's rows
    // first): the staircases follow the order they were answered in.
    const std::string rows =
        answer(id, game2, t2, "2025-03-12T10:00:09", 3, 5, "happy", true, 90, "training") +
        answer(id, game2, t2, "2025-03-12T10:00:08", 3, 4, "happy", true, 90, "training") +
        answer(id, game1, t1, "2025-03-10T10:00:01", 7, 1, "happy", true, 100, "training") +
        answer(id, game1, t1, "2025-03-10T10:00:02", 7, 2, "happy", true, 100, "training") +
        answer(id, game1, t1, "2025-03-10T10:00:03", 7, 3, "happy", true, 100, "training") +
        answer(id, game1, t1, "2025-03-10T10:00:04", 7, 4, "sad", false, 100, "training") +
        answer(id, game1, t1, "2025-03-10T10:00:05", 7, 5, "calm", true, 0, "training") +
        // a check-up measures: it moves no staircase and no game
        answer(id, check, t3, "2025-03-13T10:00:01", 1, 1, "happy", false, 90, "checkup") +
        // a guest's row and another resident's count for nobody here
        answer("", game2, t2, "2025-03-12T10:00:07", 3, 3, "happy", false, 90, "training") +
        answer("0badc0de", game2, t2, "2025-03-12T10:00:06", 3, 2, "happy", false, 90, "training");
    const auto batch = centre::parse_batch(rows);
    ASSERT_TRUE(std::holds_alternative<std::vector<centre::Row>>(batch)) << std::get<centre::BatchError>(batch).message;
    // The rows of the guest and of the unknown id are stored like the others, which makes ten.
    // They just do not show in this resident's state, and the unknown id gets no view of its own.
    ASSERT_EQ(store.store(std::get<std::vector<centre::Row>>(batch)).new_rows, 10u);

    auto views = store.resident_views();
    ASSERT_EQ(views.size(), 1u);
    // A reference into views, so it is not used any more once views is assigned again further
    // down.
    const centre::ResidentState& state = views[0].state;
    EXPECT_EQ(state.strengths.strength("happy"), 90);  // 3 right at 100, then 2 at 90
    // In answered order three right at 100 lower the strength to 90 and start a new run, then the
    // two at 90 make it 2. In the order sent, the two at 90 would have come first, before the
    // strength was there.
    EXPECT_EQ(state.strengths.moods().at("happy").run(), 2);
    EXPECT_EQ(state.strengths.strength("sad"), 100);
    // The calm face was shown at strength 0, and a right answer to it starts no staircase.
    EXPECT_FALSE(state.strengths.moods().contains("calm"));
    // The last answer that moved a staircase, although the check-up's came a day later. The
    // check-up does count for last_checkup and last_started, but not for game_started.
    EXPECT_EQ(state.strengths_up_to, "2025-03-12T10:00:09");
    EXPECT_EQ(state.last_checkup, t3);
    EXPECT_EQ(state.last_started, t3);
    EXPECT_EQ(state.game_started, t2);
    EXPECT_EQ(state.continue_level, 4);  // level 3 done in the latest game

    // A third right answer at 90 arrives: the state is made again.
    store.store(std::get<std::vector<centre::Row>>(centre::parse_batch(
        answer(id, game2, t2, "2025-03-12T10:01:00", 4, 1, "happy", true, 90, "training"))));
    views = store.resident_views();
    // The run of two at 90 and this third one make a step, to 80, and the run starts again from 0.
    EXPECT_EQ(views[0].state.strengths.strength("happy"), 80);
    EXPECT_EQ(views[0].state.strengths.moods().at("happy").run(), 0);
    // Level 4 has been begun with question 1 but not played to question 5, so it is still the
    // level to go on with.
    EXPECT_EQ(views[0].state.continue_level, 4);
    // A restart reads the same state from the folder.
    centre::CentreStore again(dir);
    ASSERT_TRUE(again.open());
    // The second store worked its staircases out from the files alone, so equal strengths show
    // that nothing was held just in the first one's memory.
    EXPECT_EQ(again.resident_views()[0].state.strengths, views[0].state.strengths);

    // The last level played to its end: nothing to go on with.
    const std::string game3 = std::string(32, 'd');
    again.store(std::get<std::vector<centre::Row>>(centre::parse_batch(
        answer(id, game3, "2025-03-14T10:00:00", "2025-03-14T10:20:00", 20, 5, "sad", true, 100, "training"))));
    // Question 5 of level 20 is done, and 0 stands for no level to go on with instead of 21.
    EXPECT_EQ(again.resident_views()[0].state.continue_level, 0);
    EXPECT_EQ(again.set_adapt_strength(id, false).resident->adapt_strength, false);
    EXPECT_FALSE(again.resident_views()[0].resident.adapt_strength);
}

}  // namespace
