// The client's promises to the game loop: callbacks only inside poll() on the polling thread,
// a result for every request (an answer, a timeout or a transport error), and base URLs of both
// forms.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/net/ApiReply.h"
#include "platform/net/HttpClient.h"

namespace hr::net {
namespace {

// A loopback peer that answers each request with `reply`, or never answers when it is empty.
class LoopbackPeer {
  public:
    explicit LoopbackPeer(std::string reply) : reply_(std::move(reply)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 8);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackPeer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string lastRequest() const { return lastRequest_; }

  private:
    void serve() {
        while (!stopping_) {
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            lastRequest_ = request;
            if (reply_.empty()) {
                while (!stopping_ && read(client, buffer, sizeof buffer) > 0) {
                }
            } else {
                ssize_t ignored = write(client, reply_.data(), reply_.size());
                (void)ignored;
            }
            close(client);
        }
    }

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::string lastRequest_;
    std::thread thread_;
};

HttpResponse runToCompletion(HttpClient& client, const std::string& path, std::chrono::milliseconds timeout,
                             std::thread::id* calledOn = nullptr) {
    HttpResponse result;
    bool done = false;
    client.postJson(
        path, R"({"a":1})", {{"X-Authorization", "ticket"}},
        [&](const HttpResponse& r) {
            result = r;
            done = true;
            if (calledOn) *calledOn = std::this_thread::get_id();
        },
        timeout);
    EXPECT_FALSE(done) << "a callback ran outside poll()";
    while (!done) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
}

TEST(HttpClientTest, AnswersArriveInsidePollOnThePollingThread) {
    LoopbackPeer peer(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 42\r\nConnection: close\r\n\r\n"
        R"({"code":200,"status":"OK","data":{"x":7}} )");
    HttpClient client(peer.url() + "/");
    std::thread::id calledOn;
    HttpResponse response = runToCompletion(client, "/Client/GetTime", std::chrono::seconds(10), &calledOn);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(response.status, 200);
    ApiReply reply = readApiReply(response);
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.data["x"], 7);
    EXPECT_NE(peer.lastRequest().find("POST /Client/GetTime "), std::string::npos);
    EXPECT_NE(peer.lastRequest().find("X-Authorization: ticket"), std::string::npos);
    EXPECT_NE(peer.lastRequest().find("Content-Type: application/json"), std::string::npos);
}

TEST(HttpClientTest, ProtocolErrorsAndTransportFailuresBothComeBackAsErrors) {
    LoopbackPeer errorPeer(
        "HTTP/1.1 401 Unauthorized\r\nContent-Length: 84\r\nConnection: close\r\n\r\n"
        R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074}    )");
    HttpClient client(errorPeer.url());
    ApiReply error = readApiReply(runToCompletion(client, "/Client/GetTime", std::chrono::seconds(10)));
    EXPECT_FALSE(error.ok);
    EXPECT_EQ(error.errorCode, 1074);
    EXPECT_EQ(error.error, "NotAuthenticated");

    LoopbackPeer silentPeer("");
    client.setBaseUrl(silentPeer.url());
    HttpResponse timedOut = runToCompletion(client, "/Client/GetTime", std::chrono::milliseconds(300));
    EXPECT_EQ(timedOut.status, 0);
    EXPECT_TRUE(timedOut.timedOut);
    EXPECT_EQ(readApiReply(timedOut).error, "Timeout");

    client.setBaseUrl("http://127.0.0.1:1");  // nothing listens on port 1
    HttpResponse refused = runToCompletion(client, "/Client/GetTime", std::chrono::seconds(5));
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.transportError.empty());
}

TEST(HttpClientTest, CancelledRequestsNeverCallBack) {
    LoopbackPeer silentPeer("");
    HttpClient client(silentPeer.url());
    bool called = false;
    auto id = client.postJson("/Client/GetTime", "{}", {}, [&](const HttpResponse&) { called = true; });
    client.poll();
    EXPECT_TRUE(client.cancel(id));
    EXPECT_EQ(client.pendingCount(), 0u);
    client.poll();
    EXPECT_FALSE(called);
}

TEST(HttpClientTest, BaseUrlsOfThePublicServiceAndOfALocalServer) {
    EXPECT_EQ(publicServiceUrl("A1B2"), "https://A1B2.playfabapi.com");
    EXPECT_EQ(resolveBaseUrl("https://{TitleId}.playfabapi.com", "A1B2"), "https://A1B2.playfabapi.com");
    EXPECT_EQ(resolveBaseUrl("http://127.0.0.1:8080", "A1B2"), "http://127.0.0.1:8080");
    HttpClient client("http://127.0.0.1:8080///");
    EXPECT_EQ(client.baseUrl(), "http://127.0.0.1:8080");
}

TEST(HttpClientTest, ABaseUrlSettingIsOnlyTakenWhenItCanBeOne) {
    const std::pair<const char*, bool> cases[] = {
        {"https://A1B2C.playfabapi.com", true},
        {"HTTPS://{TitleId}.playfabapi.com/", true},
        {"http://127.0.0.1:8080", true},
        {"http://[::1]:8080/backend", true},
        {"ftp://127.0.0.1", false},
        {"127.0.0.1:8080", false},
        {"http://", false},
        {"http://:8080", false},
        {"http://localhost:", false},
        {"http://localhost:65536", false},
        {"http://player:secret@localhost", false},
        {"http://local host", false},
        {"http://localhost/Client?x=1", false},
        {"http://[::1", false},
    };
    for (const auto& [setting, usable] : cases) {
        std::string whyNot;
        EXPECT_EQ(isUsableBaseUrl(setting, &whyNot), usable) << setting;
        EXPECT_EQ(whyNot.empty(), usable) << setting << ": " << whyNot;
    }
}

}  // namespace
}  // namespace hr::net
