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

class AdminCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "hr-admin-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        settings_.database = (dir_ / "backend.sqlite").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args, c.input), 2) << c.args[0];
        EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
        EXPECT_FALSE(std::filesystem::exists(settings_.database)) << c.args[0];
    }
}

TEST_F(AdminCommandTest, CommandsWorkOnTheDatabaseTheyCreate) {
    ASSERT_EQ(run({"set-title-data", "T", "OnVersionNum", "1"}), 0) << err_.str();
    ASSERT_EQ(run({"define-statistic", "T", "Wave", "Max", "Week"}), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("Wave\tMax\tWeek\tversion ", 0), 0u) << out_.str();
    ASSERT_EQ(run({"get-title-data", "T"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "OnVersionNum\t1\n");
}

}  // namespace
}  // namespace hr::server
