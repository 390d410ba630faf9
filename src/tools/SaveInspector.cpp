/*
 * Converts a save between its packed text and JSON a person can edit, and runs that as a command
 * line tool. Decoding unpacks the text, then opens the JSON held inside the record's text fields
 * so that it shows as nested objects; encoding folds those objects back into texts and packs the
 * result. Before packing, the record is loaded through the game's own readers, whose logged errors
 * become the failure message. Both directions answer with an Outcome, which the command turns into
 * output, messages and an exit status.
 */
#include "tools/SaveInspector.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveText.h"
#include "core/Tower.h"
#include "platform/Log.h"

namespace hr::inspector {

using Json = nlohmann::ordered_json;  // keeps the record's key order

namespace {

constexpr const char* kUsage =
    "usage: heroes-road-save decode FILE   print the save record in FILE as readable JSON\n"
    "       heroes-road-save encode FILE   pack readable JSON from FILE into a save text\n"
    "       heroes-road-save --help        show this text\n"
    "FILE may be - for standard input. decode also takes a preferences store file (prefs.json)\n"
    "and reads the save text under \"UserData\". Bad input ends with exit status 2.\n";

// The result is a view into the caller's buffer, so it lives only as long as that buffer. Text
// that is empty or all whitespace gives an empty view; " ab\n" has first = 1 and last = 2, so 2 -
// 1 + 1 = 2 characters are kept.
std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The inner records: every text field of the save record holds one record's JSON.
bool isInnerRecord(std::string_view key) {
    // The type of the member a field points to decides, not its name, so a new std::string field
    // in the table counts as an inner record without a change here. An unknown key answers false.
    for (const auto& field : DataManager::persistentFields())
        if (key == field.name) return std::holds_alternative<std::string DataManager::*>(field.member);
    return false;
}

// Accepts a field of whatever type, where isInnerRecord takes only the text ones; encoding needs
// both to tell an unknown key from a plain field.
bool isRecordKey(std::string_view key) {
    for (const auto& field : DataManager::persistentFields())
        if (key == field.name) return true;
    return false;
}

Outcome failure(std::string why) {
    Outcome outcome;
    outcome.error = std::move(why);
    return outcome;
}

// Errors the game's record readers log while checking, gathered for one message.
class LoggedErrors {
public:
    LoggedErrors() {
        // The sink captures this, so the object must stay where it is until the destructor puts
        // the previous sink back; hence no copying. Meanwhile messages below error level are
        // dropped, not passed on to the previous sink.
        previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) lines_.emplace_back(text);
        });
    }
    ~LoggedErrors() { Log::setSink(std::move(previous_)); }
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;

    std::string joined() const {
        std::string all;
        for (const auto& line : lines_) all += (all.empty() ? "" : "; ") + line;
        return all;
    }

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

// Loads every part of the packed record as the game would; the first refusal is the error.
std::string checkLoadsInTheGame(const std::string& recordJson) {
    // Must exist before the readers run, since only errors logged during its lifetime are
    // gathered.
    LoggedErrors errors;
    DataManager record;
    if (!record.loadRecordJson(recordJson)) return errors.joined();
    GameManager gameState;
    if (!gameState.loadData(record.GameManagerData)) return "GameManagerData: " + errors.joined();
    // Each slot is loaded into a fresh Tower, so nothing carries over from one hero to the next. A
    // refusal in slot 0 is reported as "Tower0Data: " and the logged errors.
    for (int i = 0; i < DataManager::heroSlots; ++i) {
        Tower hero;
        if (!hero.loadData(record.towerData(i)))
            return "Tower" + std::to_string(i) + "Data: " + errors.joined();
    }
    return {};
}

}  // namespace

Outcome decodeToReadable(std::string_view input) {
    std::string_view saveText = trimmed(input);
    if (saveText.empty()) return failure("the input is empty");
    // Declared outside the block because saveText points into it afterwards, when the parsed store
    // is already gone.
    std::string fromStore;
    if (!saveText.empty() && saveText.front() == '{') {
        Json store = Json::parse(saveText, nullptr, /*allow_exceptions=*/false);
        auto it = store.is_object() ? store.find(DataManager::userDataKey) : store.end();
        if (it == store.end() || !it->is_string())
            return failure("the input is JSON but not a preferences store holding a save under \"UserData\"");
        fromStore = it->get<std::string>();
        saveText = fromStore;
    }

    DecodedSaveText decoded = decodeSaveText(saveText);
    if (!decoded.ok()) return failure(std::string("not a save text: ") + describe(decoded.error));
    Json record = Json::parse(decoded.json, nullptr, /*allow_exceptions=*/false);
    if (!record.is_object()) return failure("the save text unpacks to something that is not a JSON object");

    Outcome outcome;
    for (auto& [key, value] : record.items()) {
        // An empty inner text is left as it is, without a warning.
        if (!isInnerRecord(key) || !value.is_string() || value.get_ref<const std::string&>().empty())
            continue;
        // Parsed without exceptions, so broken JSON gives a discarded value that fails
        // is_object(). Valid JSON of another kind, such as [1], is also kept as text with a
        // warning, and encoding accepts that text again.
        Json inner = Json::parse(value.get<std::string>(), nullptr, /*allow_exceptions=*/false);
        if (inner.is_object())
            value = std::move(inner);
        else
            outcome.warnings.push_back(key + " is not a JSON object; it is shown as the text it holds");
    }
    if (!record.contains("onTutNum"))
        outcome.warnings.push_back("the record has no onTutNum: it may not be a save");
    outcome.ok = true;
    // With the replace handler, invalid UTF-8 becomes the replacement character; the default
    // handler would throw.
    outcome.text = record.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    return outcome;
}

Outcome encodeFromReadable(std::string_view readableJson) {
    Json record = Json::parse(readableJson, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded()) return failure("the input is not valid JSON");
    if (!record.is_object()) return failure("the input is not a JSON object");
    for (auto& [key, value] : record.items()) {
        if (!isRecordKey(key)) return failure("unknown key \"" + key + "\" (not a field of the save record)");
        if (!isInnerRecord(key)) continue;
        // An object becomes a string of compact JSON: {"a": 1} turns into the text {"a":1}, whose
        // quotes are escaped when the whole record is dumped below. A value that is already text
        // passes unchanged.
        if (value.is_object())
            value = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        else if (!value.is_string())
            return failure(key + " must be an object (the record) or a text (the record's JSON)");
    }
    std::string recordJson = record.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Checks the very string that is packed next, after the inner records are folded, so the
    // readers see the same form a save holds.
    if (std::string problem = checkLoadsInTheGame(recordJson); !problem.empty())
        return failure("the game would not load this record: " + problem);
    Outcome outcome;
    outcome.ok = true;
    outcome.text = encodeSaveText(recordJson) + "\n";
    return outcome;
}

int runSaveInspector(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    constexpr int kBadInput = 2;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        out << kUsage;
        return 0;
    }
    // argc is tested first, so argv[1] is not touched when arguments are missing.
    const bool decode = argc == 3 && std::strcmp(argv[1], "decode") == 0;
    const bool encode = argc == 3 && std::strcmp(argv[1], "encode") == 0;
    if (!decode && !encode) {
        err << kUsage;
        return kBadInput;
    }

    const std::string source = argv[2];
    std::stringstream input;
    if (source == "-") {
        input << in.rdbuf();
    } else {
        std::ifstream file(source, std::ios::binary);
        if (!file) {
            err << "heroes-road-save: cannot read " << source << ": " << std::strerror(errno) << "\n";
            return kBadInput;
        }
        // An empty file inserts nothing and sets only the stream's fail bit; str() then gives an
        // empty text, which both directions refuse.
        input << file.rdbuf();
    }

    Outcome outcome = decode ? decodeToReadable(input.str()) : encodeFromReadable(input.str());
    // Warnings go to the error stream and do not change the exit status, so redirected output
    // holds only the converted text.
    for (const auto& warning : outcome.warnings) err << "heroes-road-save: warning: " << warning << "\n";
    if (!outcome.ok) {
        err << "heroes-road-save: " << (source == "-" ? "standard input" : source) << ": " << outcome.error
            << "\n";
        return kBadInput;
    }
    out << outcome.text;
    return 0;
}

}  // namespace hr::inspector
