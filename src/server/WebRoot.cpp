/*
 * Loads every regular file under a folder into memory once, with its content type and a gzipped
 * form, and answers lookups from that map. Files changed on disk later are not noticed.
 */
#include "server/WebRoot.h"

#include <zlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hr::server {

WebRoot::WebRoot(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw std::runtime_error("--web-root " + folder.string() + ": not a folder");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // Tests the input stream, not `content`: an empty file sets the fail bit on `content`
        // alone and is accepted, while a file that did not open throws.
        if (!in) throw std::runtime_error("cannot read " + entry.path().string());
        File file;
        file.contentType = contentTypeOf(entry.path().filename().string());
        file.raw = std::move(content).str();
        file.gzipped = gzip(file.raw);
        // An empty `gzipped` means that compressing gained nothing, as with an empty file, whose
        // gzip wrapper alone is longer.
        if (file.gzipped.size() >= file.raw.size()) file.gzipped.clear();
        // The key is the URL path: js/app.js below the folder becomes "/js/app.js", with forward
        // slashes on every platform.
        files_.emplace("/" + entry.path().lexically_relative(folder).generic_string(), std::move(file));
    }
}

// Matches whole keys exactly, and only "/" has a default page. The pointer refers into the map, so
// it is valid no longer than this object.
const WebRoot::File* WebRoot::find(std::string_view path) const {
    if (path == "/") path = "/index.html";
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second;
}

std::string WebRoot::contentTypeOf(std::string_view name) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},         {".json", "application/json; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},   {".png", "image/png"},
        {".svg", "image/svg+xml"},             {".ico", "image/x-icon"},
        {".otf", "font/otf"},
    };
    // Suffixes are case-sensitive, so "A.PNG" falls through to the general binary type.
    for (const auto& [suffix, type] : kTypes)
        if (name.ends_with(suffix)) return std::string(type);
    return "application/octet-stream";
}

std::string WebRoot::gzip(std::string_view data) {
    z_stream z{};
    // 15 + 16: a gzip wrapper, which is what "Content-Encoding: gzip" means.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib could not start");
    // deflateBound gives the largest size the output can reach, so a single deflate call with
    // Z_FINISH has room to complete; the string is then cut to the bytes written.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Comes before the result check so that zlib's state is released on failure too.
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib could not compress");
    return out;
}

}  // namespace hr::server
