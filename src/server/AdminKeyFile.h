#pragma once
// The first-run step of a new server: `heroes-road-server init-admin-key FILE` makes the admin
// secret key, 256 random bits, in a file only its owner may read (mode 0600). A file already
// there is kept as it is, so the step can run before every start.

#include <filesystem>
#include <ostream>

namespace hr::server {

// 0 when FILE holds a key (new or kept); 1 with the reason on `err` when it cannot be made.
int initAdminKeyFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace hr::server
