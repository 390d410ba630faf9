// The machine's device id: made once, the same at every later start, only its owner may read
// it, and a damaged file gets a new id while the old one is kept aside.

#include "platform/store/DeviceId.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Log.h"
#include "support/Files.h"

namespace hr {
namespace {

TEST(DeviceIdTest, MadeOnceKeptForItsOwnerAndTheSameAtEveryStart) {
    testsupport::TempDir dir("hr-device-id");
    const std::string first = loadOrCreateDeviceId(dir / "new-folder");
    EXPECT_TRUE(isWellFormedDeviceId(first)) << first;
    EXPECT_EQ(loadOrCreateDeviceId(dir / "new-folder"), first);
    EXPECT_NE(loadOrCreateDeviceId(dir.path()), first);  // another machine's
    struct stat info {};
    ASSERT_EQ(::stat((dir / "new-folder" / kDeviceIdFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(DeviceIdTest, ADamagedIdIsReplacedAndKeptAside) {
    const char* damaged[] = {"",
                             "0123456789abcdef",
                             "0123456789ABCDEF0123456789ABCDEF",
                             "0123456789abcdef0123456789abcdef0",
                             "0123456789abcdef0123456789abcdef\n\n",
                             "not a device id at all, but a long line of text that goes on and on"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        testsupport::TempDir dir("hr-device-id");
        testsupport::writeFile(dir / kDeviceIdFileName, text);
        LogCapture log;
        const std::string id = loadOrCreateDeviceId(dir.path());
        EXPECT_TRUE(isWellFormedDeviceId(id));
        EXPECT_EQ(testsupport::readFile(dir / kDeviceIdFileName), id + "\n");
        EXPECT_EQ(testsupport::readFile(dir / kDamagedDeviceIdFileName), text);
        EXPECT_TRUE(log.containsError("is damaged"));
        for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.find(id), std::string::npos);
    }
}

}  // namespace
}  // namespace hr
