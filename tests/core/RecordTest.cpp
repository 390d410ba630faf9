// Saving and loading the game-state record and the hero record.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "platform/Log.h"
#include "platform/json/FlatJson.h"

namespace hr {
namespace {

// Values chosen to catch lossy number text: floats without a short decimal form, doubles
// near the limits of their range, negative and extreme integers, escapes and non-ASCII text.
template <class Record>
void fillDistinct(Record& r) {
    // Counts fields from 1 so that neighbours get different values. Apart from the bools, a value
    // depends only on the field's place and name, so a second filling writes the same ones.
    int i = 0;
    for (const auto& field : Record::persistentFields()) {
        ++i;
        // The field list holds member pointers of several types; visit hands over the real one,
        // and the branches pick a value by its type.
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(r.*member)>;
                // A bool is flipped, not set, so it differs from its starting value after one
                // filling and returns to it after two. Of the ints, every third sits near the
                // lower limit: field 3 gets the minimum plus 3, field 4 gets 4000012.
                if constexpr (std::is_same_v<T, bool>)
                    r.*member = !(r.*member);
                else if constexpr (std::is_same_v<T, int>)
                    r.*member = (i % 3 == 0) ? std::numeric_limits<int>::min() + i : 1000003 * i;
                else if constexpr (std::is_same_v<T, float>)
                    r.*member = 1.15f + 0.1f * static_cast<float>(i) + std::nextafter(0.0f, 1.0f);
                else if constexpr (std::is_same_v<T, double>)
                    r.*member = (i % 2 == 0) ? 1.7976931348623157e308 / (i + 1) : 0.1 * i + 1e-300;
                else
                    r.*member = std::string(field.name) + " \"玩家\" \\ \n\t\x01 é";
            },
            field.member);
    }
}

// Compares only the persistent fields, as runtime fields are not saved and may differ. It stops at
// the first difference and names that field in the failure.
template <class Record>
::testing::AssertionResult sameFields(const Record& a, const Record& b) {
    for (const auto& field : Record::persistentFields()) {
        bool same = std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(a.*member)>;
                // == would take 0 and -0 for equal and a NaN for different from itself, so the
                // bytes are compared instead.
                if constexpr (std::is_floating_point_v<T>)
                    return std::memcmp(&(a.*member), &(b.*member), sizeof(T)) == 0;  // bit for bit
                else
                    return a.*member == b.*member;
            },
            field.member);
        if (!same) return ::testing::AssertionFailure() << "field " << field.name << " differs";
    }
    return ::testing::AssertionSuccess();
}

TEST(GameStateRecord, EveryFieldSurvivesSaveAndLoadExactly) {
    GameManager original;
    fillDistinct(original);
    // Starts with new-player values, so a field that saving or loading passed over would keep its
    // starting value and be named by sameFields.
    GameManager restored;
    ASSERT_TRUE(restored.loadData(original.saveData()));
    EXPECT_TRUE(sameFields(original, restored));
    EXPECT_EQ(restored.playerName, original.playerName);
}

TEST(HeroRecord, EveryFieldSurvivesSaveAndLoadExactly) {
    Tower original;
    fillDistinct(original);
    // The same round trip over the hero's own field list.
    Tower restored;
    ASSERT_TRUE(restored.loadData(original.saveData()));
    EXPECT_TRUE(sameFields(original, restored));
}

// The save record keeps its nested records' quoted forms from one writing to the next; whatever
// changed in between, the text must be the one written afresh.
TEST(SaveRecord, WritingAgainMatchesAFreshWritingWhateverChanged) {
    DataManager data;
    fillDistinct(data);
    // Formats the whole record from its current values without the kept forms, which makes it the
    // reference for recordJson().
    auto fresh = [&] { return writeRecord<DataManager>(data, DataManager::persistentFields()); };
    const std::string first = data.recordJson();
    EXPECT_EQ(first, fresh());
    // Three kinds of change to nested records: one replaced by text full of quotes and
    // backslashes, one emptied, and one longer by a single character that needs escaping.
    data.towerData(3) = "{\"towerLvl\":4,\"name\":\"\\\"x\\\"\"}";
    data.towerData(7).clear();
    data.GameManagerData += "\n";
    EXPECT_EQ(data.recordJson(), fresh());
    // Nothing changed since the last writing, so this one can rest on the kept forms alone and
    // must still match.
    EXPECT_EQ(data.recordJson(), fresh());
    // One filling restores the texts and numbers but leaves the bools flipped; the second flips
    // them back, so the text must equal the first one again.
    fillDistinct(data);
    fillDistinct(data);  // every value back as it was first
    EXPECT_EQ(data.recordJson(), first);
}

// A hero's record is formatted again only when one of its values changed since the last saving;
// a change to any single field, down to 0 becoming -0, must show in the text.
TEST(HeroRecord, SavingAgainMatchesAFreshWritingAfterAnyOneFieldChanges) {
    Tower hero;
    fillDistinct(hero);
    auto fresh = [&] { return writeRecord<Tower>(hero, Tower::persistentFields()); };
    EXPECT_EQ(hero.saveData(), fresh());
    // No value changed in between, so the text kept from the first saving must still be right.
    EXPECT_EQ(hero.saveData(), fresh());
    for (const auto& field : Tower::persistentFields()) {
        std::visit(
            [&](auto member) {
                // Changes stay in place from field to field, but each is followed by a saving, so
                // stale text shows up at the very field whose change was missed.
                auto& value = hero.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>)
                    value = !value;
                else if constexpr (std::is_same_v<T, int>)
                    value += 1;
                else if constexpr (std::is_floating_point_v<T>) {
                    value = 0;
                    // This saving is needed: it makes 0 the last saved value. Without it the next
                    // one would compare -0 with the old number and never try the step from 0 to
                    // -0, which == does not see.
                    EXPECT_EQ(hero.saveData(), fresh()) << field.name;
                    value = -value;
                } else
                    value += "!";
            },
            field.member);
        // For floating-point fields this checks the -0 just set; for the others, the single change
        // made above.
        EXPECT_EQ(hero.saveData(), fresh()) << field.name;
    }
}

TEST(GameStateRecord, KeysFollowDeclarationOrderAndSkipRuntimeFields) {
    GameManager record;
    std::string error;
    const std::string text = record.saveData();  // the parsed object points into it
    auto parsed = parseFlatJsonObject(text, &error);
    ASSERT_TRUE(parsed) << error;
    const auto fields = GameManager::persistentFields();
    // Equal counts rule out extra or missing keys and keep the index in the loop below within both
    // lists.
    ASSERT_EQ(parsed->members.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(parsed->members[i].first, fields[i].name);
    EXPECT_EQ(parsed->members.front().first, "hasAcceptedEULA");
    EXPECT_EQ(parsed->members.back().first, "hasShowedChalPanel");
    // find gives null for a key that is not there. A spell's active time is not saved, so it does
    // not survive a reload, while its cooldown does.
    EXPECT_EQ(parsed->find("currTime"), nullptr);
    EXPECT_EQ(parsed->find("skillActive1"), nullptr);
    EXPECT_NE(parsed->find("skillCooldown8"), nullptr);
    EXPECT_NE(parsed->find("cardTierExp5"), nullptr);
}

TEST(GameStateRecord, NewPlayerValues) {
    // These starting values matter beyond new players: a key missing from an older record leaves
    // its field at the value it had before loading.
    GameManager g;
    EXPECT_EQ(g.onWaveNum, 1);
    EXPECT_EQ(g.baseEnemyHp, 10.0);
    EXPECT_EQ(g.statHighestWave, 1);
    EXPECT_EQ(g.leadHighestWave, 1);
    EXPECT_EQ(g.settings2xSpeed, 1.15f);
    EXPECT_EQ(g.updateLeaderboardsTimer, 60.0f);
    // One sum covers the version flags 2 to 9; none is set in a new record.
    EXPECT_EQ(g.hasV2 + g.hasV3 + g.hasV4 + g.hasV5 + g.hasV6 + g.hasV7 + g.hasV8 + g.hasV9, 0);
    EXPECT_TRUE(g.lastGiftDate.empty() && g.lastPlayTime.empty() && g.epicBossNextTime.empty());
    // Nine missions, three per difficulty, each with a target to reach.
    EXPECT_EQ((std::array{g.m1Num, g.m2Num, g.m3Num}), (std::array{1, 2, 3}));
    EXPECT_EQ((std::array{g.m1NeedVal, g.m4NeedVal, g.m9NeedVal}), (std::array{750, 3600, 10}));

    Tower t;
    EXPECT_EQ(t.level, 1);
    EXPECT_EQ(t.levelCost, 5);
    EXPECT_EQ(t.baseDps, 8.0);
    EXPECT_EQ(t.nextLevelMilestone, 25);
    EXPECT_EQ(t.milestonesBonus, 1.0f);
}

TEST(GameStateRecord, OlderRecordWithoutNewerKeysKeepsTheirAuthoredValues) {
    // A record saved before the last version flag existed: everything else loads, hasV9 stays 0
    // so that its repair still runs once.
    GameManager saved;
    saved.hasV2 = saved.hasV8 = 1;
    saved.resGold = 4321;
    std::string text = saved.saveData();
    // The comma in front is cut along with the key, so what remains is still valid JSON. The check
    // comes first because erase throws when given npos.
    size_t at = text.find(",\"hasV9\":0");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, std::strlen(",\"hasV9\":0"));

    GameManager loaded;
    // Set by hand so that the check below does not depend on the constructor's value.
    loaded.hasV9 = 0;
    ASSERT_TRUE(loaded.loadData(text));
    EXPECT_EQ(loaded.hasV8, 1);
    EXPECT_EQ(loaded.hasV9, 0);
    EXPECT_EQ(loaded.resGold, 4321);

    // Unknown keys, even one holding a nested object, are passed over and do not make the load
    // fail.
    GameManager partial;
    partial.resGems = 77;
    ASSERT_TRUE(partial.loadData(R"({"resGold":5,"someFutureKey":{"nested":[1,2]},"another":"x"})"));
    EXPECT_EQ(partial.resGold, 5);
    EXPECT_EQ(partial.resGems, 77);  // no key: kept
}

TEST(GameStateRecord, EmptyTextChangesNothing) {
    GameManager g;
    g.resGold = 99;
    LogCapture log;
    // Empty text counts as success, so the result alone does not tell a caller whether there was a
    // record to read. Bad text, in the next test, returns false and logs an error.
    EXPECT_TRUE(g.loadData(""));
    EXPECT_EQ(g.resGold, 99);
    EXPECT_TRUE(log.lines().empty());
}

TEST(GameStateRecord, BadTextLeavesTheRecordIntactAndLogsAnError) {
    struct Case {
        const char* what;
        const char* text;
    };
    // Most of the texts give a good resGold before the fault. A load that wrote fields as it read
    // them would leave 5 there, so all values must be checked before the first is stored.
    // 2147483648 is one more than the largest int.
    const Case cases[] = {
        {"not JSON", "this is not json"},
        {"truncated", R"({"resGold":5,"resGems":)"},
        {"an array", R"([{"resGold":5}])"},
        {"a bare number", "42"},
        {"trailing garbage", R"({"resGold":5} x)"},
        {"text for an int", R"({"resGold":5,"resGems":"12"})"},
        {"fraction for an int", R"({"resGold":5,"resGems":1.5})"},
        {"int out of range", R"({"resGold":5,"resGems":2147483648})"},
        {"number for a bool", R"({"resGold":5,"hasRatedGame":1})"},
        {"null for a text", R"({"resGold":5,"playerName":null})"},
        {"object for a float", R"({"resGold":5,"settings2xSpeed":{}})"},
        {"text for a double", R"({"resGold":5,"baseEnemyHp":"10"})"},
    };
    for (const auto& c : cases) {
        GameManager g;
        g.resGold = 123;
        g.resGems = 7;
        g.playerName = "kept";
        // Comparing the whole saved text covers every persistent field, not just the three set
        // above.
        std::string before = g.saveData();
        // Opened after the setup, so the one line expected below can only come from loading or
        // from saving again.
        LogCapture log;
        EXPECT_FALSE(g.loadData(c.text)) << c.what;
        EXPECT_EQ(g.saveData(), before) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.containsError("could not load game state")) << c.what;
    }
}

TEST(GameStateRecord, AcceptsNumbersInEveryFormTheyCanTake) {
    GameManager g;
    // Whole numbers are accepted for floats, and exponents for doubles. 18446744073709551616 is 2
    // to the 64th, one more than a 64-bit integer can hold, so it must be read as a double; it is
    // a power of two and comes out exact.
    ASSERT_TRUE(g.loadData(R"({"settings2xSpeed":2,"baseEnemyHp":1e3,"bountyCurrHp":-0.5,"resGold":-7,)"
                           R"("epicBossHp":18446744073709551616,"skillCooldown3":3.4028235e38})"));
    EXPECT_EQ(g.settings2xSpeed, 2.0f);
    EXPECT_EQ(g.baseEnemyHp, 1000.0);
    EXPECT_EQ(g.bountyCurrHp, -0.5);
    EXPECT_EQ(g.resGold, -7);
    EXPECT_EQ(g.epicBossHp, 18446744073709551616.0);
    EXPECT_EQ(g.skillCooldown3, std::numeric_limits<float>::max());
}

TEST(GameStateRecord, NegativeZeroKeepsItsSign) {
    GameManager saved;
    saved.baseEnemyHp = -0.0;
    saved.settings2xSpeed = -0.0f;
    GameManager loaded;
    ASSERT_TRUE(loaded.loadData(saved.saveData()));
    // signbit is needed because -0.0 == 0.0 is true, so an EXPECT_EQ would pass even if the sign
    // were lost.
    EXPECT_TRUE(std::signbit(loaded.baseEnemyHp));
    EXPECT_TRUE(std::signbit(loaded.settings2xSpeed));
}

}  // namespace
}  // namespace hr
