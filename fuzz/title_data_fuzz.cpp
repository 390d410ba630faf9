// Feeds outside input to the reading of the backend's title data the way the game meets it: an
// answer body of GetTitleData, its values read as the time check and the gift claim read them
// (texts, whole numbers, dates).

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/TitleDataValues.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/backend/BackendMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (hr::Log::setSink([](hr::LogLevel, std::string_view) {}), true);
    (void)quiet;
    const nlohmann::json body = nlohmann::json::parse(data, data + size, nullptr, false);
    if (body.is_discarded()) return 0;
    hr::GetTitleDataResult result;
    std::string problem;
    if (!hr::backend::readResult(body, result, &problem)) return 0;
    const hr::TitleDataValues values(result.Data);
    for (const auto& [key, value] : result.Data) {
        (void)values.integer(key);
        if (auto date = hr::parseDateTime(*values.text(key))) (void)formatDateTime(date->date());
    }
    return 0;
}
