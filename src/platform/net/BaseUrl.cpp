/*
 * Checks and expands the base URL setting of the HTTP client. The check accepts a setting with its
 * {TitleId} placeholders still in place, splits it into scheme, authority and path, and stops at
 * the first part it refuses, with a printable reason. Expansion is separate and checks nothing, so
 * a caller has to ask for the check itself.
 */
#include "platform/net/HttpClient.h"

#include <cctype>

namespace hr::net {

std::string publicServiceUrl(std::string_view titleId) {
    return "https://" + std::string(titleId) + ".playfabapi.com";
}

std::string resolveBaseUrl(std::string_view setting, std::string_view titleId) {
    std::string out(setting);
    // The search resumes after the inserted text, so a title id that itself held the placeholder
    // could not keep the loop running forever.
    const std::string placeholder = "{TitleId}";
    for (auto at = out.find(placeholder); at != std::string::npos;
         at = out.find(placeholder, at + titleId.size()))
        out.replace(at, placeholder.size(), titleId);
    return out;
}

// whyNot is written only on refusal, and must then point to a string.
bool isUsableBaseUrl(std::string_view setting, std::string* whyNot) {
    auto refuse = [&](std::string why) {
        *whyNot = std::move(why);
        return false;
    };
    // Only the setting is lowered, so prefix must be given in lower case.
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (setting.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(setting[i])) != prefix[i]) return false;
        return true;
    };
    std::string_view rest;
    if (startsWithNoCase("https://"))
        rest = setting.substr(8);
    else if (startsWithNoCase("http://"))
        rest = setting.substr(7);
    else
        return refuse("it must start with http:// or https://");

    // Without a slash the authority takes all the rest, so a query straight after the host name
    // fails the host's character check.
    const size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (authority.find('@') != std::string_view::npos)
        return refuse("it must not hold a user name or password");

    std::string_view host = authority;
    std::string_view port;
    if (host.starts_with('[')) {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return refuse("its IPv6 address has no closing ]");
        for (char c : host.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return refuse("its IPv6 address holds a character it may not");
        std::string_view after = host.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return refuse("the IPv6 address must be followed by :PORT or /");
        port = after.empty() ? after : after.substr(1);
        if (!after.empty() && port.empty()) return refuse("it has a ':' without a port number");
        host = host.substr(0, close + 1);
    } else {
        // Splitting at the last colon leaves earlier ones in the host: a:b:80 gives port 80 and
        // host a:b, which the character check refuses.
        const size_t colon = host.rfind(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            if (port.empty()) return refuse("it has a ':' without a port number");
        }
        // Each placeholder counts as one letter here, so {TitleId}.x is checked as t.x, while any
        // other brace is refused.
        std::string plain(host);
        for (auto at = plain.find("{TitleId}"); at != std::string::npos; at = plain.find("{TitleId}"))
            plain.replace(at, 9, "t");
        for (char c : plain)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
                return refuse("its host name holds a character it may not");
    }
    if (host.empty()) return refuse("it names no host");
    if (!port.empty()) {
        if (port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return refuse("its port must be a number from 1 to 65535");
        // At most five digits get here, so stoi cannot overflow: 99999 fits an int and is then
        // refused by range.
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535) return refuse("its port must be a number from 1 to 65535");
    }
    for (char c : path)
        if (c == '?' || c == '#' || static_cast<unsigned char>(c) <= ' ' ||
            static_cast<unsigned char>(c) >= 0x7F)
            return refuse("its path may hold no query, fragment, space or control character");
    return true;
}

}  // namespace hr::net
