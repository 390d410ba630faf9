/*
 * Builds the login settings in layers: the struct's defaults, then the JSON file, then the
 * environment, each overwriting the one before. File and environment share one table and one
 * setter, so a title id meets the same check from either. The platform is not stored but worked
 * out from the current values on each call, and the title id follows from it.
 */
#include "core/LoginSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/Log.h"

namespace hr {

namespace {

struct Setting {
    const char* key;
    const char* variable;
    std::string LoginSettings::*member;
    bool isTitleId;
};

const Setting kSettings[] = {
    {"deviceTitleId", kDeviceTitleIdVariable, &LoginSettings::deviceTitleId, true},
    {"portalTitleId", kPortalTitleIdVariable, &LoginSettings::portalTitleId, true},
    {"testEmail", kTestEmailVariable, &LoginSettings::testEmail, false},
    {"testPassword", kTestPasswordVariable, &LoginSettings::testPassword, false},
    {"portalIdentity", kPortalIdentityVariable, &LoginSettings::portalIdentity, false},
};

// A rejected title id leaves the earlier layer's value standing: a bad variable keeps the file's
// id, a bad file entry the default.
void apply(LoginSettings& settings, const Setting& setting, std::string value, const std::string& from) {
    if (setting.isTitleId && !isUsableTitleId(value)) {
        Log::error(from + ": " + setting.key + " must be 1 to 64 letters, digits, '-' or '_'; keeping " +
                   settings.*setting.member);
        return;
    }
    settings.*setting.member = std::move(value);
}

void readFile(LoginSettings& settings, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // no settings file: the defaults
    // With exceptions off, damaged JSON yields a discarded value, which is no object and so fails
    // the next check.
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    if (!file.is_object()) {
        Log::error(path.string() + " is not a JSON object of settings; it is ignored");
        return;
    }
    for (const auto& [key, value] : file.items()) {
        const Setting* setting = nullptr;
        for (const Setting& s : kSettings)
            if (key == s.key) setting = &s;
        if (!setting) {
            Log::error(path.string() + ": unknown setting " + key + " (ignored)");
            continue;
        }
        if (!value.is_string()) {
            Log::error(path.string() + ": " + key + " must be text (ignored)");
            continue;
        }
        // Empty text is applied too, except for a title id, where the check turns it down.
        apply(settings, *setting, value.get<std::string>(), path.string());
    }
}

}  // namespace

bool isUsableTitleId(const std::string& titleId) {
    if (titleId.empty() || titleId.size() > 64) return false;
    for (char c : titleId)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

LoginPlatform LoginSettings::platform() const {
    if (!portalIdentity.empty()) return LoginPlatform::WebPortal;
    if (!testEmail.empty() && !testPassword.empty()) return LoginPlatform::TestEmail;
    return LoginPlatform::Device;
}

// The reference points into this object, so it must not outlive it.
const std::string& LoginSettings::titleId() const {
    return platform() == LoginPlatform::WebPortal ? portalTitleId : deviceTitleId;
}

LoginSettings readLoginSettings(const std::filesystem::path& dataDir) {
    LoginSettings settings;
    settings.dataDir = dataDir;
    readFile(settings, dataDir / LoginSettings::fileName);
    // A variable set to nothing counts as unset, so it cannot clear a value from the file.
    for (const Setting& s : kSettings)
        if (const char* value = std::getenv(s.variable); value && *value)
            apply(settings, s, value, s.variable);
    // Checked only after both layers, since the address may come from the file and the password
    // from the environment.
    if (settings.testEmail.empty() != settings.testPassword.empty())
        Log::error("the test e-mail login needs both testEmail and testPassword; it is not used");
    return settings;
}

}  // namespace hr
