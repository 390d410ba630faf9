#pragma once
// How the game logs in to its backend: the title ids, the development e-mail login and the
// portal identity. They come from a settings file in the data folder and from the environment,
// are never built in, and their values are never logged (the password and the portal ticket are
// secrets; the rest is logged by name only, to keep it simple to reason about).
//
// Which login the game makes follows from what is set: a portal identity plays the web-portal
// build; otherwise an e-mail address with a password uses the development e-mail login;
// otherwise the game logs in by this machine's device id.

#include <filesystem>
#include <string>

namespace hr {

enum class LoginPlatform {
    Device,     // this machine's device id
    WebPortal,  // the portal's identity, "id|name|ticket"
    TestEmail,  // the development account's e-mail address and password
};

struct LoginSettings {
    static constexpr const char* fileName = "login-settings.json";
    // The titles the game's own embedded backend serves.
    static constexpr const char* defaultDeviceTitleId = "HEROESROAD";
    static constexpr const char* defaultPortalTitleId = "HEROESROADWEB";

    std::string deviceTitleId = defaultDeviceTitleId;  // device-id and e-mail logins
    std::string portalTitleId = defaultPortalTitleId;  // portal logins
    std::string testEmail;
    std::string testPassword;
    std::string portalIdentity;  // as the portal's hosting page hands it over
    // Where the device id is kept; empty: the device store's folder.
    std::filesystem::path dataDir;
    // There is no backend at all (--offline, or the game's own could not start): no login is
    // ever attempted. Set by the start-up code, never read from the file.
    bool offline = false;

    LoginPlatform platform() const;
    // The title this platform logs in to.
    const std::string& titleId() const;
};

// Environment variables, which win over the file.
inline constexpr const char* kDeviceTitleIdVariable = "HR_DEVICE_TITLE_ID";
inline constexpr const char* kPortalTitleIdVariable = "HR_PORTAL_TITLE_ID";
inline constexpr const char* kTestEmailVariable = "HR_TEST_EMAIL";
inline constexpr const char* kTestPasswordVariable = "HR_TEST_PASSWORD";
inline constexpr const char* kPortalIdentityVariable = "HR_PORTAL_IDENTITY";

// Reads "<dataDir>/login-settings.json" (an object of text values under the keys deviceTitleId,
// portalTitleId, testEmail, testPassword, portalIdentity; a missing file is no problem), then the
// environment. A damaged file, an unknown key or a bad title id is logged, naming the file and
// key, and leaves that setting as it was.
LoginSettings readLoginSettings(const std::filesystem::path& dataDir);

// Letters, digits, "-" and "_", 1 to 64 of them: a title id also names a host of the public service.
bool isUsableTitleId(const std::string& titleId);

}  // namespace hr
