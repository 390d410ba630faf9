// The HTTP service's own behaviour, apart from the protocol: how it holds its port.
#include <gtest/gtest.h>

#include <filesystem>

#include "server/HttpServer.h"

namespace hr::server {
namespace {

ServerSettings settingsIn(const std::filesystem::path& folder, uint16_t port) {
    ServerSettings s;
    s.database = (folder / ("backend-" + std::to_string(port) + ".sqlite")).string();
    s.port = port;
    s.titles = {"PORT"};
    return s;
}

// The network threads share their port; a second server must still not be able to join it.
TEST(HttpServerTest, ASecondServerOnTheSamePortFailsToStart) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hr-http-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    {
        HttpServer first(settingsIn(folder, 0));
        const uint16_t port = first.start();
        HttpServer second(settingsIn(folder, port));
        EXPECT_ANY_THROW(second.start());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hr::server
