// The game against a backend that speaks HTTPS itself, with a certificate from a throw-away
// certificate authority made here with openssl: the game logs in and saves when the
// certificate names the host and the authority is given in HR_CA_FILE, and refuses the server
// otherwise.

#include <cstdlib>

#include "app/OnlineGame.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "server/HttpServer.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

class OnlineTlsTest : public OnlineGameTest {
protected:
    void SetUp() override {
        OnlineGameTest::SetUp();
        if (std::system("command -v openssl >/dev/null") != 0) GTEST_SKIP() << "openssl missing";
        makeAuthorityAndCertificates();
    }
    void TearDown() override {
        OnlineGameTest::TearDown();
        backend.reset();
        ::unsetenv("HR_CA_FILE");
    }

    // An authority and two certificates it signed: one for this machine's names, one for
    // another host.
    void makeAuthorityAndCertificates() {
        const std::string d = certs.path().string();
        const std::string newKey = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
        std::string script = "set -e; cd '" + d + "'; exec 2>openssl.log; " +
                             "openssl req -x509" + newKey + "-days 1 -subj '/CN=Throw-away CA' -keyout ca.key -out ca.pem; ";
        for (const auto& [name, altNames] : {std::pair{"localhost", "DNS:localhost,IP:127.0.0.1"},
                                             std::pair{"other", "DNS:other.example"}}) {
            script += std::string("openssl req") + newKey + "-subj '/CN=" + name + "' -keyout " + name + ".key -out " +
                      name + ".csr; printf 'subjectAltName=" + altNames + "\\n' >" + name + ".ext; " +
                      "openssl x509 -req -in " + name + ".csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1 " +
                      "-extfile " + name + ".ext -out " + name + ".pem; ";
        }
        ASSERT_EQ(std::system(script.c_str()), 0) << testsupport::readFile(certs / "openssl.log");
    }

    // An HTTPS backend with the certificate `name`, and the game pointed at it.
    void serveHttps(const std::string& name) {
        server::ServerSettings settings;
        settings.database = (dir / "tls-backend.sqlite").string();
        settings.port = 0;
        settings.titles = {LoginSettings::defaultDeviceTitleId, LoginSettings::defaultPortalTitleId};
        settings.tlsCertificateFile = (certs / (name + ".pem")).string();
        settings.tlsKeyFile = (certs / (name + ".key")).string();
        backend = std::make_unique<server::HttpServer>(settings);
        options.backendUrl = "https://localhost:" + std::to_string(backend->start());
    }

    testsupport::TempDir certs{"hr-tls"};
    std::unique_ptr<server::HttpServer> backend;
};

TEST_F(OnlineTlsTest, TheGameLogsInAndSavesOverHttpsOnlyToAServerItsAuthorityVouchesForUnderItsName) {
    struct Case {
        const char* what;
        const char* certificate;
        bool authorityGiven;
        bool connects;
    };
    // The refusals first: the player is new in each run until the save of the last one.
    for (const Case& c : {Case{"the certificate names another host", "other", true, false},
                          Case{"the authority is not given", "localhost", false, false},
                          Case{"the certificate names the host", "localhost", true, true}}) {
        SCOPED_TRACE(c.what);
        quit();
        backend.reset();
        if (c.authorityGiven)
            ::setenv("HR_CA_FILE", (certs / "ca.pem").c_str(), 1);
        else
            ::unsetenv("HR_CA_FILE");
        serveHttps(c.certificate);
        LogCapture log;
        launch();
        ASSERT_TRUE(framesUntilScene("IntroScene"));  // connected or not, the game starts
        ASSERT_TRUE(settle());
        EXPECT_EQ(login().isConnectedPlayfab, c.connects);
        EXPECT_EQ(log.contains("failed to login to playfab"), !c.connects);
        if (!c.connects) continue;

        // The player plays to the middle of the game and saves.
        std::string whyNot;
        ASSERT_TRUE(data().loadSaveText(encodeSaveText(saveRecordJsonForTests()), &whyNot)) << whyNot;
        scenes->loadScene("GameScene");
        frame();
        GameManager::Instance->resGold = 4242;
        data().saveData(true);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(log.contains("saved data (server)"));
        const std::string saved = store->getString(DataManager::userDataKey);
        EXPECT_FALSE(saved.empty());
        EXPECT_EQ(userDataOnTheServer(login().playFabID)["UserData"].Value, saved);
    }
}

}  // namespace
}  // namespace hr
