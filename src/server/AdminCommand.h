#pragma once
// `heroes-road-server admin COMMAND ...`: the admin operations straight on the database.

#include <iosfwd>
#include <string>
#include <vector>

#include "server/ServerSettings.h"

namespace hr::server {

// Returns the process exit code; results go to `out`, problems to `err`.
int runAdminCommand(const ServerSettings& settings, const std::vector<std::string>& args, std::istream& in,
                    std::ostream& out, std::ostream& err);

}  // namespace hr::server
