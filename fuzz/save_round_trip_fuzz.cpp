// Any record that encodes decodes back to the same record. The fuzzer's bytes fill a whole save
// field by field, through the records' own field tables: the save record, its game-state record
// and hero records with any truth values, whole numbers, bit patterns of floating numbers (NaN,
// infinities and -0 included) and texts of any bytes. The save is encoded as the game saves it and
// decoded as the game loads it, and every field must come back as it went in, but for what the
// save text's format itself defines: a number JSON cannot hold is saved as 0, and every character
// outside ASCII (or byte of broken UTF-8) as "?". The raw bytes also go through the text layer
// alone, so that the compressor sees data of every shape.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveText.h"
#include "core/Tower.h"
#include "platform/Log.h"
#include "platform/json/RecordFields.h"

namespace {

[[noreturn]] void fail(std::string_view what) {
    std::fprintf(stderr, "round trip broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

template <class T>
T anyBits(FuzzedDataProvider& data) {
    T value{};
    std::vector<uint8_t> bytes = data.ConsumeBytes<uint8_t>(sizeof(T));
    if (!bytes.empty()) std::memcpy(&value, bytes.data(), bytes.size());
    return value;
}

template <class Record>
void fill(Record& record, std::span<const hr::RecordField<Record>> fields, FuzzedDataProvider& data) {
    for (const auto& field : fields)
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, bool>)
                    record.*member = data.ConsumeBool();
                else if constexpr (std::is_same_v<T, std::string>)
                    record.*member = data.ConsumeRandomLengthString(64);
                else
                    record.*member = anyBits<T>(data);
            },
            field.member);
}

// What the save text's format makes of a value.
template <class T>
T asSaved(const T& value) {
    if constexpr (std::is_floating_point_v<T>)
        return std::isfinite(value) ? value : T{0};
    else if constexpr (std::is_same_v<T, std::string>)
        return hr::toSaveAscii(value);
    else
        return value;
}

template <class T>
bool same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;  // -0 stays -0
    else
        return a == b;
}

template <class T>
std::string shown(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return "\"" + value + "\"";
    } else if constexpr (std::is_floating_point_v<T>) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g (%a)", static_cast<double>(value), static_cast<double>(value));
        return text;
    } else {
        return std::to_string(value);
    }
}

// Every field of `decoded` is what the format makes of the same field of `original`; the
// record's texts nested in other records are compared as records, by the caller.
template <class Record>
void expectSame(const Record& original, const Record& decoded, std::span<const hr::RecordField<Record>> fields,
                std::string_view recordName, bool skipTexts) {
    for (const auto& field : fields)
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(original.*member)>;
                if (skipTexts && std::is_same_v<T, std::string>) return;
                if (!same(asSaved(original.*member), decoded.*member))
                    fail(std::string(recordName) + "." + std::string(field.name) + ": " +
                         shown(original.*member) + " came back as " + shown(decoded.*member));
            },
            field.member);
}

template <class Record>
Record readBack(std::string_view text, std::string_view recordName) {
    Record record;
    if (!hr::readRecord<Record>(record, text, Record::persistentFields(), recordName))
        fail(std::string(recordName) + " does not read back");
    return record;
}

void roundTripText(std::string_view bytes) {
    hr::DecodedSaveText decoded = hr::decodeSaveText(hr::encodeSaveText(bytes));
    if (!decoded.ok()) fail(std::string("save text: ") + hr::describe(decoded.error));
    if (decoded.json != hr::toSaveAscii(bytes)) fail("save text: other bytes came back");
}

void roundTripSave(FuzzedDataProvider& data) {
    hr::GameManager gameState;
    fill<hr::GameManager>(gameState, hr::GameManager::persistentFields(), data);
    const int heroes = data.ConsumeIntegralInRange<int>(0, hr::DataManager::heroSlots);
    std::vector<hr::Tower> roster(static_cast<size_t>(heroes));
    for (hr::Tower& hero : roster) fill<hr::Tower>(hero, hr::Tower::persistentFields(), data);

    hr::DataManager save;
    fill<hr::DataManager>(save, hr::DataManager::persistentFields(), data);
    save.GameManagerData = gameState.saveData();
    for (int i = 0; i < hr::DataManager::heroSlots; ++i)
        save.towerData(i) = i < heroes ? roster[static_cast<size_t>(i)].saveData() : std::string();

    hr::DataManager loaded;
    std::string whyNot;
    if (!loaded.loadSaveText(save.saveText(), &whyNot)) fail("the save does not load: " + whyNot);
    expectSame<hr::DataManager>(save, loaded, hr::DataManager::persistentFields(), "save record", true);

    const auto decodedState = readBack<hr::GameManager>(loaded.GameManagerData, "game state");
    expectSame<hr::GameManager>(gameState, decodedState, hr::GameManager::persistentFields(), "game state", false);
    for (int i = 0; i < hr::DataManager::heroSlots; ++i) {
        if (i >= heroes) {
            if (!loaded.towerData(i).empty()) fail("an empty hero slot came back filled");
            continue;
        }
        const auto decodedHero = readBack<hr::Tower>(loaded.towerData(i), "hero record");
        expectSame<hr::Tower>(roster[static_cast<size_t>(i)], decodedHero, hr::Tower::persistentFields(),
                              "hero record", false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (hr::Log::setSink([](hr::LogLevel, std::string_view) {}), true);
    (void)quiet;
    roundTripText(std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzedDataProvider provider(data, size);
    roundTripSave(provider);
    return 0;
}
