/*
 * Runs the server executable as a child process for tests and talks to it over HTTP. The
 * constructor prepares a folder holding the key file. start() then spawns the server on a port of
 * the system's choosing and waits for the port file, which supplies the number baseUrl() needs, so
 * calls come after start(). callAll() does the request work, and call() and newPlayer() are built
 * on it. pid_ is above zero only while there is a child to reap, which is what kill9(),
 * terminate() and the destructor go by.
 */
#include "server/ServerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/net/ApiReply.h"

extern char** environ;

namespace hr::server::test {

namespace {

// Limits both the wait for the port file in start() and the whole run in runServerToExit().
constexpr auto kStartupWait = std::chrono::seconds(20);

}  // namespace

std::string uniqueTitle() {
    static std::atomic<int> counter{0};
    static const unsigned seed = std::random_device{}();
    char text[32];
    // The random seed separates test processes and the counter separates calls within one. The
    // mask keeps the suffix at two hex digits, so an id has 11 characters: T, eight digits, two
    // digits.
    std::snprintf(text, sizeof text, "T%08X%02X", seed, counter++ & 0xFF);
    return text;
}

CallResult readResult(const net::HttpResponse& response) {
    net::ApiReply reply = net::readApiReply(response);
    CallResult r;
    r.http = response.status;
    r.errorCode = reply.errorCode;
    r.error = reply.error;
    r.data = reply.data;
    r.details = reply.errorDetails;
    return r;
}

ServerProcess::ServerProcess(std::vector<std::string> titles, std::vector<std::string> extraArgs,
                             std::string postgresUrl)
    : titles_(std::move(titles)), extraArgs_(std::move(extraArgs)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hr-server-test-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so it needs a writable buffer. sqlitePath()
    // below builds on folder_, so this has to come first.
    folder_ = mkdtemp(pattern.data());
    database_ = postgresUrl.empty() ? sqlitePath() : postgresUrl;
    std::ofstream(folder_ + "/admin.key") << adminKey() << "\n";
    // The temporary stream above is closed at the end of its statement, so the key is on disk
    // before its mode is narrowed to the owner.
    std::filesystem::permissions(folder_ + "/admin.key", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) kill9();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ServerProcess::start() {
    const std::string portFile = folder_ + "/port";
    // A port file left by an earlier start() would otherwise be read at once and give the old
    // port.
    std::filesystem::remove(portFile);
    std::vector<std::string> args = {
        HR_SERVER_EXECUTABLE,  "--db", database_, "--port", "0", "--port-file", portFile, "--admin-key-file",
        folder_ + "/admin.key"};
    for (const auto& t : titles_) args.insert(args.end(), {"--title", t});
    args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
    if (descriptorLimit_ > 0) {
        // The form is soft:hard, so a limit of 64 gives --nofile=64:64. prlimit then executes the
        // server in its own place, so pid_ is still the server's.
        const std::string limit = "--nofile=" + std::to_string(descriptorLimit_) + ":" + std::to_string(descriptorLimit_);
        args.insert(args.begin(), {"/usr/bin/prlimit", limit, "--"});
    }
    std::vector<char*> argv;
    // These pointers refer to the strings in args, which must not be changed or resized from here
    // until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = folder_ + "/server.log";
    // Only descriptor 2 is redirected. Appending keeps the output of earlier runs when a test
    // starts the server again in the same folder.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0) << "cannot start " << HR_SERVER_EXECUTABLE;

    const auto deadline = std::chrono::steady_clock::now() + kStartupWait;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(portFile);
        if (in >> port_ && port_ > 0) return;
        int status = 0;
        // With WNOHANG this returns 0 while the server runs. Once it returns the pid the child is
        // reaped, and pid_ is cleared so that the destructor does not signal a number the system
        // may have reused.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            std::ifstream logIn(log);
            FAIL() << "the server exited at start: "
                   << std::string(std::istreambuf_iterator<char>(logIn), {});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // pid_ is still set here, so the destructor kills the silent server.
    FAIL() << "the server did not start listening";
}

std::string ServerProcess::log() const {
    std::ifstream in(folder_ + "/server.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int runServerToExit(const std::vector<std::string>& args, std::string& output) {
    std::vector<std::string> all = {HR_SERVER_EXECUTABLE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    char pattern[] = "/tmp/hr-server-run-XXXXXX";
    const int logFd = mkstemp(pattern);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error share one open file, so their text lands in the order it
    // was written.
    posix_spawn_file_actions_adddup2(&actions, logFd, 1);
    posix_spawn_file_actions_adddup2(&actions, logFd, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A server that should have stopped at start but serves is stopped after a while.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kStartupWait;
    // A failed spawn skips the loop, since there is no child to wait for.
    while (rc == 0 && waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(logFd);
    std::ifstream in(pattern);
    output.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(pattern);
    // A server that exits with 3 gives 3; one ended by a signal, including the SIGKILL above, or
    // never spawned gives -1.
    return rc == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::kill9() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // Waiting after the signal reaps the child, so the process is gone when this returns and
    // start() can be called again.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int ServerProcess::terminate() {
    // Also returned when the server ends by a signal instead of exiting.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Queues every request on one client before polling, so the calls can overlap. Answers may arrive
// in any order, yet results keep the order of calls.
std::vector<CallResult> ServerProcess::callAll(const std::vector<CallRequest>& calls) {
    net::HttpClient client(baseUrl());
    std::vector<CallResult> results(calls.size());
    size_t finished = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        net::HttpHeaders headers = calls[i].headers;
        if (!calls[i].ticket.empty()) headers.emplace_back("X-Authorization", calls[i].ticket);
        // A string body is sent as it stands, without JSON quoting, so a test can send text that
        // is not valid JSON. Other values are serialised.
        const std::string body =
            calls[i].body.is_string() ? calls[i].body.get<std::string>() : calls[i].body.dump();
        // i is captured by value because the loop has moved on when an answer arrives. results has
        // its full size already, and the loop below keeps the referenced locals alive until the
        // last callback.
        client.postJson(calls[i].path, body, headers, [&, i](const net::HttpResponse& response) {
            results[i] = readResult(response);
            ++finished;
        });
    }
    while (finished < calls.size()) {
        if (client.poll() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return results;
}

CallResult ServerProcess::call(const std::string& path, const nlohmann::json& body, const std::string& ticket,
                               const net::HttpHeaders& headers) {
    return callAll({CallRequest{path, body, ticket, headers}}).front();
}

std::pair<std::string, std::string> ServerProcess::newPlayer(const std::string& title,
                                                             const std::string& deviceId) {
    CallResult r = call("/Client/LoginWithAndroidDeviceID",
                        {{"TitleId", title}, {"AndroidDeviceId", deviceId}, {"CreateAccount", true}});
    EXPECT_EQ(r.http, 200) << r.error;
    // A field missing from the answer comes back as an empty string, and the status check above
    // does not stop the test.
    return {r.data.value("SessionTicket", ""), r.data.value("PlayFabId", "")};
}

}  // namespace hr::server::test
