/*
 * Builds the JSON bodies of requests and reads answers in two steps. openAnswer sorts an answer
 * into a success, whose data is an object, or a filled BackendError; a readResult overload can
 * then take that object apart into a typed result. Both read through ObjectReader, which keeps the
 * first problem together with its path, so a failure names the exact member, such as
 * data.Leaderboard[3].StatValue. A result may be partly filled when readResult returns false, so
 * its fields count only after a true return.
 */
#include "platform/backend/BackendMessages.h"

#include <climits>

namespace hr::backend {

using nlohmann::json;

namespace {

// These names are wire values; ObjectReader::permission compares against the same "Public", so the
// two must change together.
const char* permissionName(UserDataPermission permission) {
    return permission == UserDataPermission::Public ? "Public" : "Private";
}

// Writes compact JSON with UTF-8 left as it is. The replace handler puts U+FFFD in place of
// invalid bytes; the library's default would throw on them, for instance on a badly encoded
// display name.
std::string dump(const json& body) {
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads the members of one JSON object; the first problem met is kept and later reads return
// defaults, so a reader can take every field and check once at the end.
class ObjectReader {
public:
    // Keeps a reference to the object, so the JSON must outlive the reader. A non-object fails
    // here at once, and each later read then returns its default.
    ObjectReader(const json& object, std::string where, std::string* problem)
        : object_(object), where_(std::move(where)), problem_(problem) {
        if (!object_.is_object()) fail(where_ + " is not an object");
    }

    // Covers this reader only: a reader made for a nested object has its own flag and must be
    // checked separately.
    bool ok() const { return ok_; }

    // An absent member gives an empty text without a problem, so a caller that needs the value
    // must test for empty itself, as the login result does.
    std::string text(const char* key) {
        const json* v = find(key);
        if (!v) return {};
        if (!v->is_string()) return fail(where_ + "." + key + " is not a text"), std::string();
        return v->get<std::string>();
    }

    // Takes JSON integers that fit an int; 3.0 is a floating-point value and is refused. Absent
    // reads as 0, the same as a real 0.
    int whole(const char* key) {
        const json* v = find(key);
        if (!v) return 0;
        if (v->is_number_integer()) {
            auto n = v->get<int64_t>();
            // An unsigned value above INT64_MAX turns negative in n: 18446744073709551615 would
            // become -1 and pass the range test below. Forcing INT64_MAX makes it fail there.
            if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) n = INT64_MAX;
            if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
        }
        fail(where_ + "." + key + " is not a 32-bit whole number");
        return 0;
    }

    bool truth(const char* key) {
        const json* v = find(key);
        if (!v) return false;
        if (!v->is_boolean()) return fail(where_ + "." + key + " is not true or false"), false;
        return v->get<bool>();
    }

    // Anything but the exact name "Public", including an absent or unknown one, reads as Private,
    // the more closed choice. A value that is not a text is still a problem, recorded by text().
    UserDataPermission permission(const char* key) {
        std::string name = text(key);
        return name == "Public" ? UserDataPermission::Public : UserDataPermission::Private;
    }

    // The member if it is an object (or absent: nullptr); anything else is a problem.
    const json* object(const char* key) { return typed(key, &json::is_object, "an object"); }
    const json* array(const char* key) { return typed(key, &json::is_array, "a list"); }

    std::string where(const char* key) const { return where_ + "." + key; }

private:
    // The single way to a member for all the typed reads. After a failure it finds nothing, which
    // is what keeps later reads from touching bad data.
    const json* find(const char* key) const {
        if (!ok_ || !object_.is_object()) return nullptr;
        auto it = object_.find(key);
        // A JSON null counts as absent, so {"DisplayName": null} reads as an empty name and not as
        // a wrong type.
        if (it == object_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    // A null return means either absent or of the wrong type; only ok() tells the two apart. The
    // check is passed as a json member function, so object() and array() share this code.
    const json* typed(const char* key, bool (json::*is)() const noexcept, const char* what) {
        const json* v = find(key);
        if (v && !((*v).*is)()) {
            fail(where_ + "." + key + " is not " + what);
            return nullptr;
        }
        return v;
    }
    // Only the first message is stored, since ok_ is false from then on. A null problem_ is
    // allowed and drops the text.
    void fail(std::string message) {
        if (ok_ && problem_) *problem_ = std::move(message);
        ok_ = false;
    }

    const json& object_;
    std::string where_;
    std::string* problem_;
    bool ok_ = true;
};

// Shared by both leaderboard results. Entries are appended in the order of the answer, and the
// first bad one ends the reading with the earlier ones already in out.
bool readEntries(ObjectReader& data, std::vector<PlayerLeaderboardEntry>& out, std::string* problem) {
    const json* list = data.array("Leaderboard");
    // No list is an empty leaderboard and succeeds; a member of another type has already made ok()
    // false.
    if (!list) return data.ok();
    for (size_t i = 0; i < list->size(); ++i) {
        // The index goes into the path, so a bad fourth entry is reported under
        // data.Leaderboard[3].
        ObjectReader entry((*list)[i], data.where("Leaderboard") + "[" + std::to_string(i) + "]", problem);
        PlayerLeaderboardEntry e;
        e.Position = entry.whole("Position");
        e.DisplayName = entry.text("DisplayName");
        e.PlayFabId = entry.text("PlayFabId");
        e.StatValue = entry.whole("StatValue");
        // The entry's failure does not reach the outer reader, so it has to be returned from here.
        if (!entry.ok()) return false;
        out.push_back(std::move(e));
    }
    return true;
}

}  // namespace

// ---- Requests ----

std::string toBody(const LoginWithAndroidDeviceIDRequest& r) {
    // TitleId is sent in the three login bodies; the other requests do not carry it.
    return dump(
        {{"TitleId", r.TitleId}, {"AndroidDeviceId", r.AndroidDeviceId}, {"CreateAccount", r.CreateAccount}});
}

std::string toBody(const LoginWithKongregateRequest& r) {
    return dump({{"TitleId", r.TitleId},
                 {"KongregateId", r.KongregateId},
                 {"AuthTicket", r.AuthTicket},
                 {"CreateAccount", r.CreateAccount}});
}

std::string toBody(const LoginWithEmailAddressRequest& r) {
    return dump({{"TitleId", r.TitleId}, {"Email", r.Email}, {"Password", r.Password}});
}

std::string toBody(const UpdateUserTitleDisplayNameRequest& r) {
    return dump({{"DisplayName", r.DisplayName}});
}

std::string toBody(const UpdateUserDataRequest& r) {
    // One Permission is sent for the whole call and so covers every key in Data.
    return dump({{"Data", r.Data}, {"Permission", permissionName(r.Permission)}});
}

std::string toBody(const GetUserDataRequest& r) {
    json body{{"PlayFabId", r.PlayFabId}};
    // An empty list is left out rather than sent as [], because no Keys member is how every key is
    // asked for.
    if (!r.Keys.empty()) body["Keys"] = r.Keys;
    return dump(body);
}

std::string toBody(const GetTimeRequest&) {
    return "{}";
}

std::string toBody(const GetTitleDataRequest& r) {
    // Starts as an explicit object: a default json is null and would be sent as "null" when there
    // are no keys.
    json body = json::object();
    if (!r.Keys.empty()) body["Keys"] = r.Keys;
    return dump(body);
}

std::string toBody(const UpdatePlayerStatisticsRequest& r) {
    // Made as an array up front so that no statistics gives [] and not null.
    json list = json::array();
    for (const auto& s : r.Statistics)
        list.push_back({{"StatisticName", s.StatisticName}, {"Value", s.Value}});
    return dump({{"Statistics", list}});
}

std::string toBody(const GetLeaderboardRequest& r) {
    return dump({{"StatisticName", r.StatisticName},
                 {"StartPosition", r.StartPosition},
                 {"MaxResultsCount", r.MaxResultsCount}});
}

std::string toBody(const GetLeaderboardAroundPlayerRequest& r) {
    return dump({{"StatisticName", r.StatisticName}, {"MaxResultsCount", r.MaxResultsCount}});
}

// ---- Results ----

bool readResult(const json& data, LoginResult& out, std::string* problem) {
    ObjectReader d(data, "data", problem);
    out.PlayFabId = d.text("PlayFabId");
    out.NewlyCreated = d.truth("NewlyCreated");
    out.SessionTicket = d.text("SessionTicket");
    // Without a ticket the login is useless, as later calls are signed with it. ok() is tested
    // first so that a wrong type keeps its own message. Here problem is written directly and must
    // not be null.
    if (d.ok() && out.SessionTicket.empty()) {
        *problem = "data.SessionTicket is missing";
        return false;
    }
    return d.ok();
}

bool readResult(const json& data, UpdateUserTitleDisplayNameResult& out, std::string* problem) {
    ObjectReader d(data, "data", problem);
    out.DisplayName = d.text("DisplayName");
    return d.ok();
}

bool readResult(const json& data, UpdateUserDataResult& out, std::string* problem) {
    ObjectReader d(data, "data", problem);
    out.DataVersion = d.whole("DataVersion");
    return d.ok();
}

bool readResult(const json& data, GetUserDataResult& out, std::string* problem) {
    ObjectReader d(data, "data", problem);
    out.DataVersion = d.whole("DataVersion");
    // No Data member means no records and is not an error; the same goes for title data below.
    if (const json* records = d.object("Data")) {
        for (const auto& [key, value] : records->items()) {
            ObjectReader record(value, "data.Data." + key, problem);
            UserDataRecord r;
            r.Value = record.text("Value");
            r.LastUpdated = record.text("LastUpdated");
            r.Permission = record.permission("Permission");
            // One bad record fails the whole result; the records before it stay in out.Data.
            if (!record.ok()) return false;
            out.Data.emplace(key, std::move(r));
        }
    }
    return d.ok();
}

bool readResult(const json& data, GetTimeResult& out, std::string* problem) {
    ObjectReader d(data, "data", problem);
    std::string text = d.text("Time");
    if (!d.ok()) return false;
    // An absent Time gets this far as an empty text, because text() reports no problem for it.
    std::optional<DateTime> time = parseDateTime(text);
    if (!time) {
        *problem = "data.Time is not a date-time: \"" + text + "\"";
        return false;
    }
    out.Time = *time;
    return true;
}

bool readResult(const json& data, GetTitleDataResult& out, std::string* problem) {
    ObjectReader d(data, "data", problem);
    if (const json* entries = d.object("Data")) {
        for (const auto& [key, value] : entries->items()) {
            // Stricter than ObjectReader: a null value is refused here, not taken as absent.
            if (!value.is_string()) {
                *problem = "data.Data." + key + " is not a text";
                return false;
            }
            out.Data.emplace(key, value.get<std::string>());
        }
    }
    return d.ok();
}

bool readResult(const json& data, UpdatePlayerStatisticsResult&, std::string* problem) {
    // The result has no fields, so the constructor's check that data is an object is the whole
    // test.
    return ObjectReader(data, "data", problem).ok();
}

bool readResult(const json& data, GetLeaderboardResult& out, std::string* problem) {
    ObjectReader d(data, "data", problem);
    out.Version = d.whole("Version");
    // Version is checked first, so the list is not read after a bad one.
    return d.ok() && readEntries(d, out.Leaderboard, problem);
}

bool readResult(const json& data, GetLeaderboardAroundPlayerResult& out, std::string* problem) {
    ObjectReader d(data, "data", problem);
    out.Version = d.whole("Version");
    return d.ok() && readEntries(d, out.Leaderboard, problem);
}

// ---- Answers ----

Envelope openAnswer(std::string_view operation, const BackendHttpAnswer& answer) {
    // Starts as a failure; success is set in one place only, after all the checks.
    Envelope envelope;
    BackendError& error = envelope.error;
    error.operation = std::string(operation);
    error.HttpCode = answer.httpStatus;
    // Status 0 means that no HTTP answer came, so HttpCode stays 0 and the body is not looked at.
    if (answer.httpStatus == 0) {
        error.Error = BackendError::ConnectionError;
        error.ErrorName = "ConnectionError";
        error.ErrorMessage =
            answer.transportError.empty() ? "no answer from the backend" : answer.transportError;
        return envelope;
    }

    const bool httpSuccess = answer.httpStatus >= 200 && answer.httpStatus < 300;
    // With exceptions off, bad JSON comes back as a discarded value, tested next.
    json body = json::parse(answer.body, nullptr, /*allow_exceptions=*/false);
    if (body.is_discarded() || !body.is_object()) {
        // A proxy's error page, or a backend that does not speak the protocol.
        error.Error = httpSuccess ? BackendError::JsonParseError : BackendError::ConnectionError;
        error.ErrorName = httpSuccess ? "JsonParseError" : "ConnectionError";
        error.ErrorMessage =
            "the answer (HTTP " + std::to_string(answer.httpStatus) + ") is not a JSON object";
        return envelope;
    }

    std::string problem;
    ObjectReader reader(body, "answer", &problem);
    const int code = reader.whole("code");
    const std::string status = reader.text("status");
    const json* data = reader.object("data");
    const bool hasError = body.contains("error") || body.contains("errorCode");
    // All signs must agree on success. An absent code reads as 0 and passes, but HTTP 200 with
    // "code": 400 or with an error member is a failure.
    if (reader.ok() && httpSuccess && !hasError && (code == 0 || (code >= 200 && code < 300))) {
        envelope.success = true;
        // Absent data becomes an empty object, so a readResult overload gets an object and fails
        // only if it needs a member.
        envelope.data = data ? *data : json::object();
        return envelope;
    }

    // The code in the body wins over the HTTP status: HTTP 200 with "code": 401 is reported as
    // 401.
    error.HttpCode = code != 0 ? code : answer.httpStatus;
    error.HttpStatus = status;
    error.ErrorName = reader.text("error");
    error.Error = reader.whole("errorCode");
    error.ErrorMessage = reader.text("errorMessage");
    if (const json* details = reader.object("errorDetails")) {
        for (const auto& [key, value] : details->items()) {
            std::vector<std::string> lines;
            // Lenient on purpose of keeping the main error: lines that are not texts are dropped,
            // and a value that is not a list leaves its key with no lines.
            if (value.is_array())
                for (const auto& line : value)
                    if (line.is_string()) lines.push_back(line.get<std::string>());
            error.ErrorDetails.emplace(key, std::move(lines));
        }
    }
    // A malformed envelope, or a failure without a code, gets the client's own code so that Error
    // is never 0 in a failure. HttpCode is kept, so a JSON answer with HTTP 503 and no errorCode
    // still counts as unreachable().
    if (!reader.ok() || error.Error == 0) {
        error.Error = BackendError::JsonParseError;
        error.ErrorName = "JsonParseError";
        error.ErrorMessage = reader.ok() ? "the failure answer carries no errorCode" : problem;
    }
    return envelope;
}

}  // namespace hr::backend

namespace hr {

// Gives for example "GetTime failed: InvalidSessionTicket (1100, HTTP 401 Unauthorized): message;
// key: line". Empty parts are left out, and line breaks from the backend's texts become spaces.
std::string BackendError::report() const {
    std::string line = (operation.empty() ? std::string("backend call") : operation) +
                       " failed: " + (ErrorName.empty() ? std::string("error") : ErrorName) + " (" +
                       std::to_string(Error);
    if (HttpCode != 0)
        line += ", HTTP " + std::to_string(HttpCode) + (HttpStatus.empty() ? "" : " " + HttpStatus);
    line += ")";
    if (!ErrorMessage.empty()) line += ": " + ErrorMessage;
    for (const auto& [key, lines] : ErrorDetails) {
        line += "; " + key + ":";
        for (const auto& l : lines) line += " " + l;
    }
    // The log takes single lines.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

}  // namespace hr
