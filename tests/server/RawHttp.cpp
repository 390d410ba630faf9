/*
 * Opens a blocking loopback socket, writes raw bytes to it and collects the reply, which
 * parseAnswer turns into a status and a JSON body. Both ways of reading fix one deadline on entry,
 * so a server that trickles bytes cannot stretch the wait.
 */
#include "server/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hr::server::test {

RawConnection::RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, writing after the server has closed would raise SIGPIPE and end
        // the test process.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

namespace {

// One receive that waits until `deadline` at most: the bytes' count, 0 when the server closed
// the connection, -1 when nothing came in time.
ssize_t receiveBefore(int fd, std::chrono::steady_clock::time_point deadline, char* buffer, size_t size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    // A remainder under one millisecond truncates to 0 and counts as timed out.
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return -1;
    const ssize_t n = ::recv(fd, buffer, size, 0);
    // A receive error, such as a reset, is reported as a close.
    return n < 0 ? 0 : n;
}

}  // namespace

std::string RawConnection::readUntilClosed(std::chrono::milliseconds timeout) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[16384];
    for (ssize_t n; (n = receiveBefore(fd_, deadline, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    return out;
}

bool RawConnection::closedWithin(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    ssize_t n;
    // Bytes that still arrive are dropped; the loop ends with 0 for a close or -1 at the deadline.
    while ((n = receiveBefore(fd_, deadline, buffer, sizeof buffer)) > 0) {
    }
    return n == 0;
}

RawAnswer parseAnswer(const std::string& bytes) {
    RawAnswer answer;
    if (bytes.rfind("HTTP/1.1 ", 0) != 0) return answer;
    // The prefix is 9 characters long, so "HTTP/1.1 413 ..." gives 413.
    answer.status = std::atoi(bytes.c_str() + 9);
    const size_t bodyAt = bytes.find("\r\n\r\n");
    if (bodyAt != std::string::npos) {
        // With exceptions off, text that is not JSON yields a discarded value, which is no object,
        // and the body stays {}.
        auto body = nlohmann::json::parse(bytes.substr(bodyAt + 4), nullptr, false);
        if (body.is_object()) answer.body = std::move(body);
    }
    return answer;
}

}  // namespace hr::server::test
