#pragma once
// The game's browser page, served by the backend itself (--web-root DIR) so that the page and
// the API it calls share one origin and need no cross-origin setup.
//
// Every file of the folder is read, and compressed once, when the server starts: a request can
// only name a file that was there then (no path from a request ever reaches the file system),
// and a rebuilt page is served after a restart. The page runs threads, which browsers allow only
// to a page isolated from other origins: every answer says so.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace hr::server {

class WebRoot {
public:
    struct File {
        std::string contentType;
        std::string raw;
        std::string gzipped;  // empty when compressing did not make it smaller
    };

    // Reads every regular file under `folder`; throws std::runtime_error when it cannot.
    explicit WebRoot(const std::filesystem::path& folder);

    // The file for a GET of `path` ("/" is index.html), or nullptr.
    const File* find(std::string_view path) const;
    size_t fileCount() const { return files_.size(); }

    static std::string contentTypeOf(std::string_view fileName);
    static std::string gzip(std::string_view data);

private:
    std::map<std::string, File, std::less<>> files_;  // by path, "/index.html"
};

}  // namespace hr::server
