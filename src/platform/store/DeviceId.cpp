/*
 * Hands out a stable random id from a folder, making and storing one when no well-formed id can be
 * read. loadOrCreateDeviceId reads and checks the file, and otherwise draws random bytes and
 * stores them through writeId. If that write fails, the id is remembered in `unkept`, which
 * deviceIdIsUnkept reports and keepUnkeptDeviceId tries to write later. A new load clears that
 * memory first, so it concerns the latest load.
 */
#include "platform/store/DeviceId.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/Log.h"

namespace hr {

namespace {

constexpr size_t kIdBytes = 16;  // 128 bits
constexpr size_t kLongestReadableFile = 256;

std::string systemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::optional<std::string> newRandomId() {
    std::array<unsigned char, kIdBytes> bytes{};
    size_t filled = 0;
    while (filled < bytes.size()) {
#ifdef __EMSCRIPTEN__
        // The browser build's C library has getentropy (the browser's crypto source) only.
        const ssize_t got = ::getentropy(bytes.data(), bytes.size()) == 0 ? static_cast<ssize_t>(bytes.size()) : -1;
#else
        // May return fewer bytes than asked for, so the loop continues from `filled` until the
        // buffer is full.
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
#endif
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::error("cannot make a device id: the system's random source failed (" + systemError(errno) +
                       ")");
            return std::nullopt;
        }
        filled += static_cast<size_t>(got);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first, so the byte 0xA7 becomes "a7" and 16 bytes become 32 digits.
        id += kHex[b >> 4];
        id += kHex[b & 0xF];
    }
    return id;
}

// Written to a temporary file first and renamed into place, so that a crash never leaves half an id.
bool writeId(const std::filesystem::path& folder, const std::string& id, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path temporary = folder / (std::string(kDeviceIdFileName) + ".tmp");
    const std::filesystem::path target = folder / kDeviceIdFileName;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot create " + temporary.string() + ": " + systemError(errno);
        return false;
    }
    const std::string text = id + "\n";
    // The bytes must be on disk before the rename; otherwise a power loss could leave the final
    // name on an empty file. A short write counts as a failure.
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // Saved because close may change errno before the message is built.
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        *error = "cannot write " + temporary.string() + ": " + systemError(written ? errno : writeErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        *error = "cannot rename " + temporary.string() + ": " + systemError(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Flushes the rename itself. A failure here is ignored, as the file already stands under its
    // final name.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The id this session uses while it is not on disk.
struct UnkeptId {
    std::filesystem::path folder;
    std::string id;
};
std::optional<UnkeptId> unkept;

}  // namespace

bool deviceIdIsUnkept() {
    return unkept.has_value();
}

bool keepUnkeptDeviceId() {
    if (!unkept) return true;
    std::string error;
    // On failure the id stays in `unkept`, so the call can be repeated.
    if (!writeId(unkept->folder, unkept->id, &error)) return false;
    Log::info("the device id is kept in " + (unkept->folder / kDeviceIdFileName).string() + " now");
    unkept.reset();
    return true;
}

bool isWellFormedDeviceId(std::string_view text) {
    if (text.size() != 2 * kIdBytes) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string loadOrCreateDeviceId(const std::filesystem::path& folder) {
    unkept.reset();
    const std::filesystem::path path = folder / kDeviceIdFileName;
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (exists) {
        std::ifstream in(path, std::ios::binary);
        // A longer file is cut at 256 bytes, which still fails the length check, so it need not be
        // read whole.
        std::string text(kLongestReadableFile, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        // One newline is dropped, as writeId adds one: 33 bytes become the expected 32. A carriage
        // return before it would make the id malformed.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (isWellFormedDeviceId(text)) return text;
        // Kept aside rather than lost: it is the only key to the backend account it belonged to.
        const std::filesystem::path aside = folder / kDamagedDeviceIdFileName;
        // Moving it first matters: writeId renames onto this path and would replace it.
        std::filesystem::rename(path, aside, ec);
        Log::error("the device id in " + path.string() + " is damaged" +
                   (ec ? std::string() : "; it is kept as " + aside.string()) +
                   "; making a new one: this machine logs in to the backend as a new player");
    }

    std::optional<std::string> id = newRandomId();
    // With no random bytes the result is empty, and nothing is written or remembered as unkept.
    if (!id) return {};
    std::string error;
    if (!writeId(folder, *id, &error)) {
        Log::error("cannot keep the new device id (" + error +
                   "); it is used for this session, and unless a later try keeps it the next start logs in "
                   "as a new player");
        unkept = UnkeptId{folder, *id};
        return *id;
    }
    if (!exists) Log::info("made a new device id in " + path.string());
    return *id;
}

}  // namespace hr
