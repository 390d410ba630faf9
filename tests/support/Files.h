#pragma once
// Files for tests: reading and writing whole files, and a fresh folder that goes away with the test.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hr::testsupport {

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view text);
// The files in `folder` whose names contain `part`.
std::vector<std::filesystem::path> filesNamed(const std::filesystem::path& folder, std::string_view part);

// A new empty folder under the system's temporary folder, removed with everything in it when
// the object goes.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "hr-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace hr::testsupport
