// A device's list following its centre's, and the reading of the centre's answer.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "centre/json_read.h"
#include "centre/resident_copy.h"
#include "formats/json_value.h"
#include "residents/residents.h"
#include "test_env.h"

namespace {

// Names the store and also begins the name of the CSV file that the last round reads from the
// disk, so both uses must share this value.
const std::string KEY = "novari_53_emotion_recognition";

TEST(JsonRead, ReadsWhatTheCentreWritesAndRefusesTheRest) {
    const auto value = centre::read_json(
        " {\"a\": [1, -2, 2.5, true, false, null], \"k\": \"\\uae40\\ud83d\\ude00 \\\"q\\\" \\n\", \"o\": {}} ");
    ASSERT_TRUE(value);
    EXPECT_EQ(centre::json_text(*value, "k"), "김😀 \"q\" \n");
    const auto& list = std::get<formats::JsonValue::Array>(value->find("a")->storage());
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[1], formats::JsonValue(-2LL));
    EXPECT_EQ(list[2], formats::JsonValue(2.5));
    EXPECT_EQ(centre::json_integer(*value, "k", 7), 7);  // another kind: the fallback
    // In turn: no text, an unclosed object, a missing colon, a comma before the closing bracket,
    // text after the value, half a surrogate pair, an unknown escape, a raw line break in a
    // string, a malformed number, and arrays nested too deep.
    for (const char* bad : {"", "{", "{\"a\" 1}", "[1,]", "{\"a\": 1} x", "\"\\ud83d\"", "\"\\q\"", "\"a\nb\"",
                            "01x", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"})
        EXPECT_FALSE(centre::read_json(bad)) << bad;
}

// One resident as the centre's answer spells it. Only what differs between rounds is a parameter;
// the strength of 70 with its run of 2 is the same for everyone, and the first round checks that
// it survives the reading.
formats::JsonValue entry(const std::string& id, const std::string& name, const std::string& played, int level,
                         bool adapt) {
    return formats::JsonValue::object()
        .add("id", id)
        .add("name", name)
        .add("added_at", "2025-03-01T09:00:00")
        .add("last_played", played)
        .add("continue_level", level)
        .add("adapt_strength", adapt)
        .add("strengths", formats::JsonValue::object().add(
                              "happy", formats::JsonValue::object().add("strength", 70).add("run", 2)))
        .add("strengths_up_to", "2025-03-10T10:00:00")
        .add("last_checkup", "");
}

// Writes the entries out as text and reads them back, so the rounds work on what
// parse_centre_residents really gives. ASSERT cannot be used in a function that returns a value,
// so a failed reading is recorded and an empty list returned.
std::vector<centre::CentreResident> list_of(std::vector<formats::JsonValue> entries) {
    formats::JsonValue list = formats::JsonValue::array();
    for (auto& e : entries) list.push(std::move(e));
    const auto parsed = centre::parse_centre_residents(
        formats::to_json_text(formats::JsonValue::object().add("residents", std::move(list))));
    EXPECT_TRUE(parsed);
    return parsed.value_or(std::vector<centre::CentreResident>{});
}

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const residents::Resident* named(const std::vector<residents::Resident>& list, const std::string& name) {
    return residents::find_resident(list, name);
}

TEST(ResidentCopy, TheDevicesListFollowsTheCentresAndTellsItsOwnNews) {
    const std::filesystem::path dir = test_env::make_temp_dir("ondari_resident_copy");
    const auto local = residents::make_resident_store(KEY, logs::LogPlace(dir));
    // The dates decide who wins below. This row of 2 March is older than the centre's of 10 March
    // and gives way; the next one, of 20 March, is newer than the centre's of 5 March and stays.
    ASSERT_TRUE(local->add({"김순자", "2025-03-01T09:00:00", "2025-03-02T10:00:00", 2, ""}));
    ASSERT_TRUE(local->add({"박영희", "2025-03-01T09:00:00", "2025-03-20T10:00:00", 6, ""}));
    local->set_adapt_strength("박영희", false);

    // First round after pairing: the centre knows her from another device,
    // who played there later, and one more resident.
    const auto first = list_of({entry("c0000001", "김순자", "2025-03-10T10:00:00", 5, true),
                                entry("c0000002", "이철수", "2025-03-09T10:00:00", 3, true),
                                entry("c0000003", "박영희", "2025-03-05T10:00:00", 1, true)});
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].strengths.strength("happy"), 70);
    EXPECT_EQ(first[0].strengths.moods().at("happy").run(), 2);
    EXPECT_EQ(first[0].strengths_up_to, "2025-03-10T10:00:00");
    // The news is taken before follow_centre_list changes the list it is read from. With no
    // earlier list to compare, a switch that differs counts as set on this device.
    centre::LocalNews news = centre::local_news(local->load(), first, std::nullopt, {});
    EXPECT_TRUE(news.names.empty());
    ASSERT_EQ(news.adapt.size(), 1u);  // her switch, set here
    EXPECT_EQ(news.adapt[0], (std::pair<std::string, bool>("c0000003", false)));
    centre::follow_centre_list(*local, first, std::nullopt);
    auto mine = local->load();
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(named(mine, "김순자")->continue_level, 5);
    EXPECT_EQ(named(mine, "김순자")->last_played, "2025-03-10T10:00:00");
    EXPECT_EQ(named(mine, "이철수")->continue_level, 3);
    EXPECT_NE(named(mine, "이철수")->id, "c0000002");  // this list's own id
    EXPECT_EQ(named(mine, "박영희")->continue_level, 6) << "her later game here stays";
    EXPECT_FALSE(named(mine, "박영희")->adapt_strength);

    // Next round: renamed and removed there, her switch changed there, and
    // one added here.
    ASSERT_TRUE(local->add({"최민수", "2025-03-21T09:00:00", "", 0, ""}));
    const auto second = list_of({entry("c0000001", "김순희", "2025-03-10T10:00:00", 5, true),
                                 entry("c0000003", "박영희", "2025-03-05T10:00:00", 1, true)});
    // The centre's list of the round before, with the switch off as the first news told it. Off
    // here and on in the second list means that the centre changed it, so its value wins over the
    // device's.
    auto before = list_of({entry("c0000001", "김순자", "2025-03-10T10:00:00", 5, true),
                           entry("c0000002", "이철수", "2025-03-09T10:00:00", 3, true),
                           entry("c0000003", "박영희", "2025-03-05T10:00:00", 1, false)});
    // The device keeps ids of its own, so the pairs tie them to the centre's. They are made from
    // the earlier list, whose names the device still has; the second one already holds the new
    // name.
    news = centre::local_news(local->load(), second, before, centre::pair_ids(local->load(), before));
    EXPECT_EQ(news.names, std::vector<std::string>{"최민수"});
    EXPECT_TRUE(news.adapt.empty()) << "changed there: the centre's counts";
    centre::follow_centre_list(*local, second, before);
    mine = local->load();
    EXPECT_FALSE(named(mine, "김순자"));
    EXPECT_FALSE(named(mine, "이철수"));
    ASSERT_TRUE(named(mine, "김순희"));
    EXPECT_EQ(named(mine, "김순희")->continue_level, 5);
    EXPECT_TRUE(named(mine, "박영희")->adapt_strength);
    EXPECT_TRUE(named(mine, "최민수"));

    // Renamed and removed here: told to the centre, whose list has not
    // changed them; the new name is no new resident.
    const auto third = list_of({entry("c0000001", "김순희", "2025-03-10T10:00:00", 5, true),
                                entry("c0000003", "박영희", "2025-03-05T10:00:00", 1, true),
                                entry("c0000004", "최민수", "", 0, true)});
    // Made before the rename and the removal below, while the names on both sides still agree.
    // Afterwards the pairs still lead from the renamed row to c0000003.
    const centre::IdPairs pairs = centre::pair_ids(local->load(), third);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(local->rename("박영희", "박영자"), residents::NameProblem::none);
    EXPECT_EQ(local->remove("최민수"), residents::NameProblem::none);
    // A resident who is merely missing from the rows is not reported as removed, as the call with
    // an empty list shows. The rows therefore come from the file itself and not from load().
    const auto every_row = residents::parse_resident_file(read_all(dir / (KEY + "_residents.csv"))).rows;
    // The same list serves as the present and the earlier one, so the centre has changed nothing
    // and the differences are the device's own.
    news = centre::local_news(every_row, third, third, pairs);
    EXPECT_TRUE(news.names.empty());
    EXPECT_EQ(news.renamed, (std::vector<std::pair<std::string, std::string>>{{"c0000003", "박영자"}}));
    EXPECT_EQ(news.removed, std::vector<std::string>{"c0000004"});
    // A list lost (put back from before): nobody is removed for it.
    EXPECT_TRUE(centre::local_news({}, third, third, pairs).removed.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
