// heroes-road-server: serves until SIGTERM or SIGINT, then shuts down gracefully; SIGHUP
// reloads the TLS certificate.
#include <pthread.h>
#include <sys/resource.h>
#include <csignal>
#include <iostream>
#include <string_view>

#include "platform/Log.h"
#include "server/AdminCommand.h"
#include "server/AdminKeyFile.h"
#include "server/HttpServer.h"
#include "server/ServerSettings.h"

int main(int argc, char** argv) {
    using namespace hr::server;
    if (argc == 3 && std::string_view(argv[1]) == "init-admin-key")
        return initAdminKeyFile(argv[2], std::cout, std::cerr);
    ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.showHelp) {
        std::cout << helpText();
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "heroes-road-server: " << parsed.error << "\n";
        return 2;
    }
    if (!parsed.adminArguments.empty())
        return runAdminCommand(parsed.settings, parsed.adminArguments, std::cin, std::cout, std::cerr);

    for (const auto& warning : parsed.warnings) hr::Log::error(warning);
    // Every open connection takes a descriptor: the soft limit (often 1024) goes up to the hard
    // one, and the server caps its connections below whatever that leaves.
    if (rlimit limit{}; getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }

    // The signals are taken by sigwait below, never by a network or database thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);  // not a stop: the TLS certificate is read again
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        HttpServer server(parsed.settings);
        server.start();
        int signal = 0;
        while (sigwait(&stopSignals, &signal) == 0 && signal == SIGHUP) server.reloadTls();
        hr::Log::info(std::string("event=shutdown signal=") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
        server.stop();
    } catch (const std::exception& e) {
        hr::Log::error(std::string("event=fatal reason=\"") + e.what() + "\"");
        return 1;
    }
    return 0;
}
