// `heroes-road-server admin`: a command line that cannot run is refused before the database is
// touched, so an operator's typo never leaves a new database file behind.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "server/AdminCommand.h"

namespace hr::server {
namespace {

// Each test gets its own temporary directory and only the path of a database in it. The file does
// not exist until a command creates it, which is what the first test relies on.
class AdminCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters in place, so it needs a writable
        // string. The directory is taken from the same string afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "hr-admin-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        settings_.database = (dir_ / "backend.sqlite").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs one command and returns its exit code. Both streams are emptied first, so out_ and err_
    // hold the output of the latest command only, and a test must copy what it needs before the
    // next run. The input takes the place of what an operator would type, such as a password line.
    int run(const std::vector<std::string>& args, const std::string& input = "") {
        std::istringstream in(input);
        out_.str("");
        err_.str("");
        return runAdminCommand(settings_, args, in, out_, err_);
    }

    std::filesystem::path dir_;
    ServerSettings settings_;
    std::ostringstream out_, err_;
};

TEST_F(AdminCommandTest, ACommandLineThatCannotRunLeavesNoDatabase) {
    // One command line with its input, and a part of the message that must appear on the error
    // stream.
    struct Case {
        std::vector<std::string> args;
        const char* input;
        const char* said;
    };
    const Case cases[] = {
        {{"set-titel-data", "T", "K", "V"}, "", "unknown admin command set-titel-data"},
        {{"set-title-data", "T", "K"}, "", "usage: heroes-road-server admin set-title-data TITLE KEY VALUE"},
        {{"unban", "T"}, "", "usage: heroes-road-server admin ban|unban"},
        {{"define-statistic", "T", "Wave", "Highest", "Day"}, "", "aggregation must be Last, Max or Sum"},
        {{"define-statistic", "T", "Wave", "Max", "Yearly"}, "", "interval Never, Day, Week or Month"},
        {{"add-email-login", "T", "not-an-address"}, "secret-1\n", "not an e-mail address: not-an-address"},
        {{"add-email-login", "T", "dev@example.com"}, "short\n", "the password must have 6 to 100 characters"},
        {{"set-gift", "T", "P1", "tomorrow"}, "", "not a day: tomorrow"},
        {{"set-gift", "T", "P1", "2027-01-03", "gold=-5"}, "", "gold must be a whole number from 0 to 2000000000"},
        {{"set-gift", "T", "P1", "2027-01-03", "gems=12abc"}, "", "gems must be a whole number"},
        {{"set-gift", "T", "P1", "2027-01-03", "speed=2"}, "", "speed must be 0 or 1"},
        {{"set-gift", "T", "P1", "2027-01-03", "diamonds=5"}, "", "unknown gift part diamonds=5"},
        // The game finds a tournament's day only when its date is a midnight.
        {{"set-event", "T", "TournamentDate", "2027-01-03 10:00:00"}, "", "TournamentDate must be a midnight"},
        {{"set-event", "T", "TournamentType", "4"}, "", "TournamentType must be 1 (highest wave)"},
        {{"set-event", "T", "OnVersionNum", "two"}, "", "OnVersionNum must be a whole number"},
        {{"set-event", "T", "GiftGold", "5"}, "", "not an event key: GiftGold"},
    };
    for (const auto& c : cases) {
        // Exit code 2 means the command line itself was refused. A well-formed command that fails
        // on the data returns 1, as the gift to an unknown player does below.
        EXPECT_EQ(run(c.args, c.input), 2) << c.args[0];
        EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
        // Checked after each case, since the cases share one directory: the first failure reported
        // names the command that created the file.
        EXPECT_FALSE(std::filesystem::exists(settings_.database)) << c.args[0];
    }
}

TEST_F(AdminCommandTest, CommandsWorkOnTheDatabaseTheyCreate) {
    // The first command creates the database. Each run opens it anew through the same settings, so
    // the last read shows that the value was really stored.
    ASSERT_EQ(run({"set-title-data", "T", "OnVersionNum", "1"}), 0) << err_.str();
    ASSERT_EQ(run({"define-statistic", "T", "Wave", "Max", "Week"}), 0) << err_.str();
    // rfind with position 0 tests only the start of the text, so the version number that follows
    // is left open.
    EXPECT_EQ(out_.str().rfind("Wave\tMax\tWeek\tversion ", 0), 0u) << out_.str();
    ASSERT_EQ(run({"get-title-data", "T"}), 0) << err_.str();
    // The whole output is compared, so the statistic defined in between must not show up among the
    // title data.
    EXPECT_EQ(out_.str(), "OnVersionNum\t1\n");
}

TEST_F(AdminCommandTest, AGiftGoesToAPlayerOfTheTitleAndTheEventKeysAreStoredAsTheGameReadsThem) {
    // The command line is valid here, so the command reaches the database and fails there with 1
    // instead of 2.
    EXPECT_EQ(run({"set-gift", "T", "NOSUCHPLAYER", "2027-01-03", "gold=5"}), 1);
    EXPECT_NE(err_.str().find("AccountNotFound"), std::string::npos) << err_.str();
    ASSERT_EQ(run({"add-email-login", "T", "giftee@example.com"}, "secret-1\n"), 0) << err_.str();
    // The new player's id is the first line of the output. It is copied now because the next run
    // empties the stream.
    const std::string player = out_.str().substr(0, out_.str().find('\n'));

    // The time of day is given on purpose: 15:00 must be stored as the midnight of that day. The
    // bps, gems and orbs are left out and must be stored as 0.
    ASSERT_EQ(run({"set-gift", "T", player, "2027-01-03T15:00:00Z", "gold=1000", "keys=3", "speed=1"}), 0)
        << err_.str();
    ASSERT_EQ(run({"set-event", "T", "TournamentDate", "2027-01-06"}), 0) << err_.str();
    ASSERT_EQ(run({"set-event", "T", "TournamentType", "3"}), 0) << err_.str();
    ASSERT_EQ(run({"get-title-data", "T"}), 0) << err_.str();
    // Lines are key, tab, value, in alphabetical order of the keys, so a new key would have to be
    // put in its sorted place here.
    EXPECT_EQ(out_.str(), "GiftBps\t0\nGiftDate\t2027-01-03 00:00:00\nGiftGems\t0\nGiftGold\t1000\nGiftId\t" + player +
                              "\nGiftKeys\t3\nGiftOrbs\t0\nGiftSpeed\t1\nTournamentDate\t2027-01-06 00:00:00\n"
                              "TournamentType\t3\n");
}

}  // namespace
}  // namespace hr::server
