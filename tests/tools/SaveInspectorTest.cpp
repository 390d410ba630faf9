// heroes-road-save: a save text shown as readable JSON and packed back, and bad input refused
// with a message and exit status 2.

#include "tools/SaveInspector.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/DataManager.h"
#include "core/SaveTestRecords.h"
#include "core/SaveText.h"

namespace hr::inspector {
namespace {

TEST(SaveInspector, DecodeExpandsTheInnerRecordsAndEncodeRestoresTheSameRecord) {
    const std::string json = saveRecordJsonForTests();
    // The added newline stands for the line end of a text file, which decoding has to tolerate.
    Outcome readable = decodeToReadable(encodeSaveText(json) + "\n");
    ASSERT_TRUE(readable.ok) << readable.error;
    EXPECT_TRUE(readable.warnings.empty());

    auto shown = nlohmann::ordered_json::parse(readable.text);
    // ordered_json keeps the keys in document order. Plain nlohmann::json sorts them, and
    // GameManagerData would then come before onTutNum.
    EXPECT_EQ(shown.begin().key(), "onTutNum");
    EXPECT_EQ(shown["GameManagerData"]["resGold"], 1234567);
    EXPECT_EQ(shown["GameManagerData"]["settings2xSpeed"], 2.0);
    // The test record's level formula for tower 50, which gives 390.
    EXPECT_EQ(shown["Tower50Data"]["level"], 40 + 50 * 7);

    Outcome packed = encodeFromReadable(readable.text);
    ASSERT_TRUE(packed.ok) << packed.error;
    DataManager original;
    DataManager roundTrip;
    ASSERT_TRUE(original.loadRecordJson(json));
    std::string whyNot;
    // The final character of the packed text is cut off before loading, as the save itself does
    // not include it.
    ASSERT_TRUE(roundTrip.loadSaveText(packed.text.substr(0, packed.text.size() - 1), &whyNot)) << whyNot;
    EXPECT_EQ(roundTrip.onTutNum, original.onTutNum);
    // Constructing the two managers below can change the global pointer, so it is kept here and
    // put back once both are destroyed.
    GameManager* instance = GameManager::Instance;
    {
        GameManager a, b;
        a.loadData(original.GameManagerData);
        b.loadData(roundTrip.GameManagerData);
        // Both sides are loaded and saved again, so the comparison is between records written by
        // the same code, not between raw texts.
        EXPECT_EQ(a.saveData(), b.saveData());
    }
    GameManager::Instance = instance;
    for (int i = 0; i < DataManager::heroSlots; ++i)
        EXPECT_EQ(roundTrip.towerData(i), original.towerData(i)) << i;
}

TEST(SaveInspector, ReadsTheSaveStraightFromAPreferencesStoreFile) {
    const std::string text = encodeSaveText(R"({"onTutNum":7})");
    Outcome readable = decodeToReadable(nlohmann::json{{"UserData", text}}.dump());
    ASSERT_TRUE(readable.ok) << readable.error;
    EXPECT_EQ(nlohmann::json::parse(readable.text)["onTutNum"], 7);
}

TEST(SaveInspector, RefusesBadInputWithAReason) {
    // `reason` is only a piece of the expected message, so the wording around it may change;
    // `what` labels a failing case.
    struct Case {
        const char* what;
        bool decode;
        std::string input;
        const char* reason;
    };
    // Each input is sound up to the stage it tests: the corrupt stream is valid Base64, and
    // "[1,2]" is packed like a real save, so only the record check can refuse it. The corrupt
    // bytes need their explicit length 4, because the first is zero and would end a C string.
    const Case cases[] = {
        {"empty", true, " \n", "empty"},
        {"not Base64", true, "not a save!", "not valid Base64"},
        {"corrupt stream", true, encodeBase64(std::string("\x00{\x20\x05", 4)), "truncated or corrupt"},
        {"not a record", true, encodeSaveText("[1,2]"), "not a JSON object"},
        {"JSON without a save", true, R"({"Other":"x"})", "UserData"},
        {"not JSON", false, "{onTutNum: 99}", "not valid JSON"},
        {"unknown key", false, R"({"onTutNum":99,"Tower51Data":{}})", "Tower51Data"},
        {"inner record of the wrong kind", false, R"({"GameManagerData":[1]})", "GameManagerData"},
        {"field of the wrong type", false, R"({"GameManagerData":{"resGold":"many"}})", "resGold"},
    };
    for (const auto& c : cases) {
        Outcome outcome = c.decode ? decodeToReadable(c.input) : encodeFromReadable(c.input);
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_NE(outcome.error.find(c.reason), std::string::npos) << c.what << ": " << outcome.error;
    }
}

// Runs the program with `arguments`, `input` on its standard input; its exit status and output.
struct ProgramRun {
    // The program's exit status, or -1 if it did not exit normally, for example when a signal
    // killed it.
    int status;
    std::string out;
};
ProgramRun runProgram(const std::string& arguments, const std::string& input) {
    const std::string inputFile = testing::TempDir() + "inspector-input.txt";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // program starts.
    std::ofstream(inputFile, std::ios::binary) << input;
    // 2>&1 merges the error output into the pipe, which lets a test look for messages in `out`.
    const std::string command =
        std::string(HR_SAVE_INSPECTOR) + " " + arguments + " < " + inputFile + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Reads to the end of the output before pclose, so that a long output cannot be cut short.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(SaveInspectorProgram, ExitsWithTwoOnBadInputAndZeroOtherwise) {
    EXPECT_EQ(runProgram("--help", "").status, 0);
    EXPECT_EQ(runProgram("decode -", encodeSaveText(R"({"onTutNum":3})")).status, 0);
    EXPECT_EQ(runProgram("encode -", R"({"onTutNum":3})").status, 0);

    ProgramRun bad = runProgram("decode -", "garbage");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("not valid Base64"), std::string::npos) << bad.out;
    // A missing file, an unknown command and no command at all count as bad input too.
    EXPECT_EQ(runProgram("decode /no/such/file", "").status, 2);
    EXPECT_EQ(runProgram("frobnicate -", "").status, 2);
    EXPECT_EQ(runProgram("", "").status, 2);
}

}  // namespace
}  // namespace hr::inspector
