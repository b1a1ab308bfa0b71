#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "centre/centre_store.h"
#include "centre/rate_limit.h"
#include "centre/row_checks.h"
#include "centre/secrets.h"
#include "os/durable_file.h"
#include "test_env.h"

namespace {

const std::string SESSION = "0123456789abcdef0123456789abcdef";
const std::string SESSION_ROW =
    "session," + SESSION + ",novari_53_emotion_recognition,stopped,2025-03-14T10:21:30,2025-03-14T10:23:01,90,ko,0,6,1,0,0,6";
const std::string ANSWER_ROW = "answer,novari_53_emotion_recognition,2025-03-14T10:21:30,2025-03-14T10:21:34,1,1,"
                               "woman,happy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION;
const std::string PLAYER_ROW = "player,2025-03-14T10:21:30,3f9c01ab," + SESSION;

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class CentreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(centre::start_crypto());
        dir = test_env::make_temp_dir("ondari_centre");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST(RowChecks, GoodRowsOfEveryKindBecomeTheirLogsLines) {
    const auto batch = centre::parse_batch(SESSION_ROW + "\r\n" + ANSWER_ROW + "\n\n" + PLAYER_ROW);
    ASSERT_TRUE(std::holds_alternative<std::vector<centre::Row>>(batch)) << std::get<centre::BatchError>(batch).message;
    const auto& rows = std::get<std::vector<centre::Row>>(batch);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, SESSION_ROW.substr(8 + SESSION.size() + 1) + "\r\n");
    EXPECT_EQ(rows[1].line, ANSWER_ROW.substr(7) + "\r\n");
    EXPECT_EQ(rows[2].line, "2025-03-14T10:21:30,3f9c01ab," + SESSION + "\r\n");
    for (const auto& row : rows) EXPECT_EQ(row.session, SESSION);
}

TEST(RowChecks, OneBadFieldRefusesTheBatchNamingLineAndColumnButNotTheValue) {
    struct Case {
        std::string row;
        std::string names;
    };
    const std::string a = "answer,novari_53_emotion_recognition,2025-03-14T10:21:30,2025-03-14T10:21:34,1,1,woman,";
    const Case cases[] = {
        {"answer,novari_53_emotion_recognition,2025-03-14T10:21:30,2025-03-14T10:21:34,1,1,woman,happy,happy;sad;calm,"
         "sad,0,3.9,김순자," + SESSION,
         "column player"},
        {a + "happy,happy;sad;calm,sad,0,3.9,3f9c01ab,", "column session"},
        {a + "joy,happy;sad;calm,sad,0,3.9,3f9c01ab," + SESSION, "column mood"},
        {a + "happy,happy;sad;calm,sad,0,3.9," + SESSION, "answer fields expected"},
        {a + "happy,happy;sad;calm,sad,yes,3.9,3f9c01ab," + SESSION, "column correct"},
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
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
        EXPECT_NE(message.find(c.names), std::string::npos) << message;
        EXPECT_EQ(message.find("김순자"), std::string::npos);
        EXPECT_EQ(message.find("박영희"), std::string::npos);
    }
    EXPECT_TRUE(std::holds_alternative<centre::BatchError>(centre::parse_batch("\r\n")));
}

TEST(RateLimit, EachAddressAndAllTogetherGetLimitedTriesInTheWindow) {
    centre::RateLimit limit(2, 60);
    EXPECT_TRUE(limit.allow("a", 0));
    EXPECT_TRUE(limit.allow("a", 1));
    EXPECT_FALSE(limit.allow("a", 59));
    EXPECT_TRUE(limit.allow("b", 59));
    EXPECT_TRUE(limit.allow("a", 61));  // the first try has left the window
    // Many addresses share a limit of four times one's (8 here).
    for (const char* address : {"c", "c", "d", "d", "e", "e"}) EXPECT_TRUE(limit.allow(address, 62));
    EXPECT_FALSE(limit.allow("f", 62));
    EXPECT_TRUE(limit.allow("f", 121));
}

TEST_F(CentreFiles, APairingCodeIsTakenOnceInItsTenMinutesAndVoidAfterTenWrongTries) {
    const auto code = centre::make_pair_code(dir, 1000);
    ASSERT_TRUE(code);
    ASSERT_EQ(code->size(), 6u);
    EXPECT_EQ(read_all(dir / centre::PAIR_FILE).find(*code), std::string::npos);
    const std::string wrong = *code == "000000" ? "000001" : "000000";
    EXPECT_EQ(centre::take_pair_code(dir, wrong, 1001), centre::PairCheck::wrong);
    EXPECT_EQ(centre::take_pair_code(dir, *code, 1000 + centre::PAIR_CODE_SECONDS), centre::PairCheck::none);
    EXPECT_EQ(centre::take_pair_code(dir, *code, 1002), centre::PairCheck::taken);
    EXPECT_EQ(centre::take_pair_code(dir, *code, 1003), centre::PairCheck::none);

    const auto second = centre::make_pair_code(dir, 2000);
    ASSERT_TRUE(second);
    const std::string other = *second == "000000" ? "000001" : "000000";
    for (int i = 0; i < centre::PAIR_CODE_TRIES; ++i)
        EXPECT_EQ(centre::take_pair_code(dir, other, 2001), centre::PairCheck::wrong);
    EXPECT_EQ(centre::take_pair_code(dir, *second, 2002), centre::PairCheck::none);
}

TEST_F(CentreFiles, OnlyATokensHashIsKeptAndARevokedTokenIsRefused) {
    const auto first = centre::add_device(dir, "2025-03-14T10:00:00");
    const auto second = centre::add_device(dir, "2025-03-14T10:00:01");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->token.size(), 64u);
    EXPECT_EQ(read_all(dir / centre::DEVICES_FILE).find(first->token), std::string::npos);
    auto devices = centre::load_devices(dir);
    EXPECT_EQ(centre::device_of_token(devices, first->token)->id, first->device.id);
    std::string near = first->token;
    near.back() = near.back() == '0' ? '1' : '0';
    EXPECT_FALSE(centre::device_of_token(devices, near));
    EXPECT_FALSE(centre::device_of_token(devices, ""));
    ASSERT_TRUE(centre::revoke_device(dir, first->device.id, "2025-03-15T09:00:00"));
    devices = centre::load_devices(dir);
    EXPECT_FALSE(centre::device_of_token(devices, first->token));
    EXPECT_TRUE(centre::device_of_token(devices, second->token));
    EXPECT_FALSE(centre::revoke_device(dir, "nobody00", "2025-03-15T09:00:00"));
}

TEST_F(CentreFiles, ThePasswordIsKeptAsASlowHash) {
    EXPECT_FALSE(centre::password_matches(dir, "anything"));
    ASSERT_TRUE(centre::set_password(dir, "correct horse"));
    EXPECT_EQ(read_all(dir / centre::PASSWORD_FILE).rfind("$argon2", 0), 0u);
    EXPECT_TRUE(centre::password_matches(dir, "correct horse"));
    EXPECT_FALSE(centre::password_matches(dir, "correct hors"));
}

TEST_F(CentreFiles, EveryRowGoesInOnceHoweverOftenItIsSentAlsoAcrossARestart) {
    const auto rows = std::get<std::vector<centre::Row>>(centre::parse_batch(SESSION_ROW + "\n" + ANSWER_ROW + "\n" + PLAYER_ROW));
    {
        centre::CentreStore store(dir);
        ASSERT_TRUE(store.open());
        const centre::Stored first = store.store(rows);
        EXPECT_EQ(first.new_rows, 3u);
        EXPECT_TRUE(first.on_disk);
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
    ASSERT_FALSE(os::durable_file::replace(dir / std::string(centre::SESSION_INDEX_FILE),
                                                std::string(centre::SESSION_INDEX_HEADER) + "\r\n" + SESSION + ",\"" +
                                                    row + "\"\r\n"));
    centre::CentreStore store(dir);
    ASSERT_TRUE(store.open());
    const std::string log = read_all(dir / "novari_53_emotion_recognition_sessions.csv");
    EXPECT_EQ(count_of(log, row + "\r\n"), 1);
    const auto rows = std::get<std::vector<centre::Row>>(centre::parse_batch(SESSION_ROW));
    EXPECT_EQ(store.store(rows).new_rows, 0u);
    EXPECT_EQ(read_all(dir / "novari_53_emotion_recognition_sessions.csv"), log);
}

TEST_F(CentreFiles, ANameAddedTwiceIsOneResident) {
    centre::CentreStore store(dir);
    ASSERT_TRUE(store.open());
    const auto first = store.add_resident(" 김순자 ", "2025-03-14T10:00:00");
    const auto second = store.add_resident("김순자", "2025-03-14T10:00:02");
    ASSERT_TRUE(first.resident && second.resident);
    EXPECT_EQ(first.resident->id, second.resident->id);
    EXPECT_EQ(store.residents().size(), 1u);
    EXPECT_EQ(store.add_resident("손님", "2025-03-14T10:00:03").problem, residents::NameProblem::guest_word);
    EXPECT_EQ(store.rename_resident(first.resident->id, "김순희").resident->name, "김순희");
    // A device that was offline brings older news: the newer stays.
    EXPECT_EQ(store.note_progress(first.resident->id, "2025-03-15T10:00:00", 7).resident->continue_level, 7);
    EXPECT_EQ(store.note_progress(first.resident->id, "2025-03-14T12:00:00", 3).resident->continue_level, 7);
    EXPECT_EQ(store.residents().front().continue_level, 7);
    EXPECT_EQ(store.residents().front().last_played, "2025-03-15T10:00:00");
    EXPECT_EQ(store.remove_resident(first.resident->id), residents::NameProblem::none);
    EXPECT_TRUE(store.residents().empty());
    EXPECT_EQ(store.remove_resident(first.resident->id), residents::NameProblem::missing);
}

}  // namespace
