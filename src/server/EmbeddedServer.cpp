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

uint16_t EmbeddedServer::start(const std::string& dataDir, const std::set<std::string>& titleIds,
                               uint16_t port) {
    stop();
    std::filesystem::create_directories(dataDir);
    ServerSettings settings;
    settings.database = (std::filesystem::path(dataDir) / "backend.sqlite").string();
    settings.bindAddress = "127.0.0.1";
    settings.port = port;
    settings.titles = titleIds;
    settings.ioThreads = 1;
    // One player on this machine: no admin API (adminKey stays empty) and no need for limits
    // beyond the defaults. Title data is read afresh at every call (one player asks for it a few
    // times a minute), so that an operator's `heroes-road-server admin` change on the file shows
    // at once.
    settings.titleDataCacheSeconds = 0;
    server_ = std::make_unique<HttpServer>(settings);
    titles_ = titleIds;
    upkeepTitleData();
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
        keepTitleDataCurrentNow();
        lock.lock();
    }
}

void EmbeddedServer::keepTitleDataCurrentNow() {
    if (!server_) return;
    try {
        upkeepTitleData();
    } catch (const std::exception& e) {
        Log::error(std::string("event=title_data_upkeep_failed reason=\"") + e.what() + "\"");
    }
}

void EmbeddedServer::upkeepTitleData() {
    for (const auto& title : titles_)
        server_->database().writeAndWait(
            [&](SqlConnection& c) { seedGameTitleData(c, title, unixSecondsNow()); });
}

}  // namespace hr::server
