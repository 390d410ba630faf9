#include "server/EmbeddedServer.h"

#include <chrono>
#include <filesystem>

#include "platform/Log.h"
#include "server/Crypto.h"
#include "server/GameTitleData.h"
#include "server/HttpServer.h"
#include "server/ServerTime.h"
#include "server/storage/Database.h"

namespace hr::server {

EmbeddedServer::EmbeddedServer() = default;

EmbeddedServer::~EmbeddedServer() {
    stop();
}

uint16_t EmbeddedServer::start(const std::string& dataDir, const std::set<std::string>& titleIds) {
    stop();
    std::filesystem::create_directories(dataDir);
    ServerSettings settings;
    settings.database = (std::filesystem::path(dataDir) / "backend.sqlite").string();
    settings.bindAddress = "127.0.0.1";
    settings.port = 0;
    settings.titles = titleIds;
    settings.ioThreads = 1;
    // One player on this machine: no admin API (adminKey stays empty) and no need for limits
    // beyond the defaults.
    server_ = std::make_unique<HttpServer>(settings);
    titles_ = titleIds;
    for (const auto& title : titles_)
        server_->database().writeAndWait(
            [&](SqlConnection& c) { seedGameTitleData(c, title, unixSecondsNow()); });
    port_ = server_->start();
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    maintenance_ = std::thread([this] { keepTitleDataCurrent(); });
    return port_;
}

void EmbeddedServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (maintenance_.joinable()) maintenance_.join();
    if (server_) server_->stop();
    server_.reset();
    port_ = 0;
}

std::string EmbeddedServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void EmbeddedServer::keepTitleDataCurrent() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::minutes(1), [this] { return stopping_; })) {
        lock.unlock();
        try {
            for (const auto& title : titles_)
                server_->database().writeAndWait(
                    [&](SqlConnection& c) { seedGameTitleData(c, title, unixSecondsNow()); });
        } catch (const std::exception& e) {
            Log::error(std::string("event=title_data_upkeep_failed reason=\"") + e.what() + "\"");
        }
        lock.lock();
    }
}

}  // namespace hr::server
