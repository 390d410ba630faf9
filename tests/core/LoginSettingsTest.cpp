// The login settings: the file in the data folder, the environment over it, the login each set
// of settings chooses, and problems reported by key without the secrets in them.

#include "core/LoginSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/Log.h"
#include "support/Files.h"

namespace hr {
namespace {

// Checks how readLoginSettings merges the settings file with environment variables, which login
// the merged values choose, and what gets logged on the way. Each test has its own temporary
// folder and starts with the five variables unset, because a value left in the shell would win
// over the file. A test writes the file, sets variables if it needs them and opens a LogCapture
// before the read, so that the lines the read logs are kept for checking.
class LoginSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { clearEnvironment(); }
    // The environment belongs to the whole process, so what one test sets must be gone before
    // another reads settings.
    void TearDown() override { clearEnvironment(); }
    static void clearEnvironment() {
        for (const char* variable : {kDeviceTitleIdVariable, kPortalTitleIdVariable, kTestEmailVariable,
                                     kTestPasswordVariable, kPortalIdentityVariable})
            ::unsetenv(variable);
    }
    void writeSettings(const std::string& json) {
        testsupport::writeFile(dir / LoginSettings::fileName, json);
    }

    testsupport::TempDir dir{"hr-login-settings"};
};

TEST_F(LoginSettingsTest, TheEnvironmentWinsOverTheFileAndNoSecretIsLogged) {
    writeSettings(R"({"deviceTitleId":"FILETITLE","testEmail":"dev@example.com","testPassword":"file-secret",
                      "portalTitleId":"not a title!"})");
    ::setenv(kDeviceTitleIdVariable, "ENVTITLE", 1);
    ::setenv(kTestPasswordVariable, "env-secret", 1);
    LogCapture log;
    const LoginSettings s = readLoginSettings(dir.path());
    EXPECT_EQ(s.deviceTitleId, "ENVTITLE");
    EXPECT_EQ(s.testEmail, "dev@example.com");
    EXPECT_EQ(s.testPassword, "env-secret");
    EXPECT_EQ(s.portalTitleId, LoginSettings::defaultPortalTitleId);  // the bad one is refused
    // The email comes from the file and the password from the environment, so this login is chosen
    // only if the two sources are merged key by key.
    EXPECT_EQ(s.platform(), LoginPlatform::TestEmail);
    // titleId() follows the chosen login: the test email login uses the device title, not the
    // portal's.
    EXPECT_EQ(s.titleId(), "ENVTITLE");
    EXPECT_EQ(s.dataDir, dir.path());
    EXPECT_TRUE(log.containsError("portalTitleId"));
    // Both passwords are searched for, since the file's one is read too, even though the
    // environment replaces it.
    for (const LogLine& line : log.lines())
        for (const char* secret : {"file-secret", "env-secret"})
            EXPECT_EQ(line.text.find(secret), std::string::npos);
}

TEST_F(LoginSettingsTest, EachSetOfSettingsChoosesItsLoginAndProblemsNameTheirKey) {
    struct Case {
        const char* file;  // null: no file
        LoginPlatform platform;
        const char* problem;  // in an error line; empty: none
    };
    const Case cases[] = {
        {nullptr, LoginPlatform::Device, ""},
        {R"({"portalIdentity":"31337|Hero|ticket","testEmail":"a@b.cd","testPassword":"secret"})",
         LoginPlatform::WebPortal, ""},
        {R"({"testEmail":"a@b.cd"})", LoginPlatform::Device, "needs both testEmail and testPassword"},
        {R"({"testEmial":"a@b.cd"})", LoginPlatform::Device, "unknown setting testEmial"},
        {R"({"portalIdentity":31337})", LoginPlatform::Device, "portalIdentity must be text"},
        {R"({"deviceTitleId":)", LoginPlatform::Device, "is not a JSON object of settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        // The cases share one folder, so the file of the case before must go first, above all for
        // the case that has none. Removing a file that does not exist is no error.
        std::filesystem::remove(dir / LoginSettings::fileName);
        if (c.file) writeSettings(c.file);
        // A new capture for each case keeps the problems of earlier cases out of the checks below.
        LogCapture log;
        const LoginSettings s = readLoginSettings(dir.path());
        EXPECT_EQ(s.platform(), c.platform);
        EXPECT_EQ(s.titleId(), c.platform == LoginPlatform::WebPortal ? LoginSettings::defaultPortalTitleId
                                                                      : LoginSettings::defaultDeviceTitleId);
        if (*c.problem)
            EXPECT_TRUE(log.containsError(c.problem));
        else
            EXPECT_TRUE(log.lines().empty());
    }
}

}  // namespace
}  // namespace hr
