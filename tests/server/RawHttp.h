#pragma once
// Bytes on a loopback TCP connection, for requests no HTTP client would send: malformed ones,
// bodies that never finish, connections that only sit there.

#include <nlohmann/json.hpp>
#include <chrono>
#include <string>
#include <string_view>

namespace hr::server::test {

class RawConnection {
  public:
    explicit RawConnection(int port);  // connects; check connected()
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RawConnection(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(std::string_view bytes);  // false when the server no longer takes them
    // Everything the server sends until it closes the connection or `timeout` passes.
    std::string readUntilClosed(std::chrono::milliseconds timeout);
    // Whether the server closed the connection within `timeout`.
    bool closedWithin(std::chrono::milliseconds timeout);

  private:
    int fd_ = -1;
};

struct RawAnswer {
    int status = 0;  // 0: no answer
    nlohmann::json body = nlohmann::json::object();  // empty when there was none
};
RawAnswer parseAnswer(const std::string& bytes);

}  // namespace hr::server::test
