// The admin API: title data, the game's gifts and event keys, statistic definitions and resets,
// bans, and the development e-mail login. Every call needs the server's secret key in X-SecretKey.
#include "platform/Log.h"
#include "server/AdminOperations.h"
#include "server/BackendService.h"
#include "server/Crypto.h"
#include "server/ServerTime.h"

namespace hr::server {

namespace {

// The version is worked out for the moment `now`, so a caller that lists several definitions
// passes the same time for all of them.
nlohmann::json definitionJson(const records::StatisticDefinition& d, int64_t now) {
    return {{"StatisticName", d.name},
            {"CurrentVersion", d.versionAt(now)},
            {"VersionChangeInterval", resetIntervalName(d.interval)},
            {"AggregationMethod", aggregationName(d.aggregation)}};
}

}  // namespace

// Runs one admin operation in a fixed order: check the key, settle the title, read the fields the
// operation needs, call finish(), and only then touch data. Each branch returns by itself. Most
// changes go through writeThenRespond(), which takes over `respond`; the reads answer directly.
void BackendService::handleAdmin(const std::string& op, const ApiCall& call, Respond respond) {
    if (call.secretKey.empty())
        throw ApiError(ErrorKind::NotAuthenticated, "Admin calls need the X-SecretKey header.");
    // Wrong keys are limited per address, loopback included, and each is logged: a key is
    // found by trying many, and that must be both slow and seen.
    const double triedAt = steadySecondsNow();
    // This only looks whether an attempt is left. The attempt is used up further down, after a
    // wrong key, so calls with the right key do not count against their own address.
    if (!adminFailures_.hasToken(call.clientKey, triedAt)) {
        Log::error("event=admin_auth_limited address=" + std::string(call.clientAddress));
        throw ApiError(ErrorKind::APIClientRequestRateLimitExceeded,
                       "Too many wrong admin keys from this address; wait a minute.");
    }
    // With no admin key configured every admin call is refused, whatever key it carries. The
    // comparison takes constant time so that its duration does not tell how much of a key was
    // right.
    if (settings_.adminKey.empty() || !constantTimeEquals(call.secretKey, settings_.adminKey)) {
        adminFailures_.allowAddress(call.clientKey, triedAt);
        Log::error("event=admin_auth_failed address=" + std::string(call.clientAddress));
        throw ApiError(ErrorKind::NotAuthorized, "The secret key is not valid.");
    }

    RequestFields f = RequestFields::parse(call.body);
    // The title comes from the TitleId field, else from the host the call was made to, else from
    // the settings if exactly one title is served. With two titles and neither hint it stays empty
    // and the call is refused.
    std::string titleId = f.optionalString("TitleId", 64).value_or(call.hostTitle);
    if (titleId.empty() && settings_.titles.size() == 1) titleId = *settings_.titles.begin();
    if (titleId.empty()) f.fail("TitleId", "This server serves several titles: name one in TitleId.");
    if (!titleId.empty() && !settings_.titles.count(titleId))
        throw ApiError(ErrorKind::InvalidTitleId, "This server does not serve the title " + titleId + ".");

    // Fields that are not sent leave their optional empty, so defineStatistic() can tell "not
    // given" from a chosen value. Text that is sent but not recognised is a field error, not the
    // same as leaving it out.
    auto parseDefinitionFields = [&](std::optional<Aggregation>& aggregation,
                                     std::optional<ResetInterval>& interval) {
        if (auto text = f.optionalString("AggregationMethod", 16)) {
            aggregation = parseAggregation(*text);
            if (!aggregation)
                f.fail("AggregationMethod", "The field AggregationMethod must be Last, Max or Sum.");
        }
        if (auto text = f.optionalString("VersionChangeInterval", 16)) {
            interval = parseResetInterval(*text);
            if (!interval)
                f.fail("VersionChangeInterval",
                       "The field VersionChangeInterval must be Never, Day, Week or Month.");
        }
    };

    if (op == "SetTitleData") {
        std::string key = f.requiredString("Key", 1, 256);
        auto value = f.optionalString("Value", settings_.maxUserDataValueBytes);
        f.finish();
        forgetTitleData(titleId);
        // The operation captures its values by copy, here and in the other writes, because it must
        // not depend on the locals of this call.
        return writeThenRespond(
            [this, titleId, key, value](SqlConnection& c) {
                if (value)
                    records::setTitleData(c, titleId, key, *value);
                else
                    records::deleteTitleData(c, titleId, key);  // no value removes the key
                forgetTitleData(titleId);
                return okReply(nlohmann::json::object());
            },
            std::move(respond));
    }
    if (op == "SetGift") {
        admin::Gift gift;
        gift.playerId = f.requiredString("PlayFabId", 1, 128);
        const std::string day = f.requiredString("GiftDate", 1, 64);
        // The day is kept in the form dayText() returns, not as it was typed. An empty day gets no
        // second message, since requiredString() already demands at least one character.
        if (auto text = admin::dayText(day))
            gift.day = *text;
        else if (!day.empty())
            f.fail("GiftDate", "The field GiftDate is not a day.");
        // Pairs each field name with the place in `gift` it fills. The pointers refer to this
        // local object, so the amounts must be read before the write below copies it.
        const std::pair<const char*, int64_t*> amounts[] = {{"Gold", &gift.gold},
                                                            {"Bps", &gift.bps},
                                                            {"Gems", &gift.gems},
                                                            {"Orbs", &gift.orbs},
                                                            {"Keys", &gift.keys}};
        // An amount that is not sent becomes 0. The upper limit of 2000000000 still fits a signed
        // 32-bit integer, whose maximum is 2147483647.
        for (const auto& [key, field] : amounts) *field = f.optionalInt(key, 0, 2000000000).value_or(0);
        gift.doubleSpeed = f.optionalBool("DoubleSpeed", false);
        f.finish();
        return writeThenRespond(
            [this, titleId, gift](SqlConnection& c) {
                admin::setGift(c, titleId, gift);
                forgetTitleData(titleId);
                return okReply(nlohmann::json::object());
            },
            std::move(respond));
    }
    if (op == "SetEventKey") {
        std::string key = f.requiredString("Key", 1, 64);
        std::string value = f.requiredString("Value", 1, 64);
        std::string problem;
        std::optional<std::string> stored;
        // What gets stored is the text eventKeyValue() returns, not the raw value. It is only
        // asked when both fields are filled; otherwise `stored` stays empty, and the write below
        // may dereference it only because finish() stands in between.
        if (!key.empty() && !value.empty() && !(stored = admin::eventKeyValue(key, value, problem)))
            f.fail("Value", problem);
        f.finish();
        return writeThenRespond(
            [this, titleId, key, stored](SqlConnection& c) {
                records::setTitleData(c, titleId, key, *stored);
                forgetTitleData(titleId);
                return okReply(nlohmann::json::object());
            },
            std::move(respond));
    }
    if (op == "GetTitleData") {
        f.finish();
        // Forgets the title first, so that the answer is not taken from what was remembered before
        // this call.
        forgetTitleData(titleId);
        return respond(getTitleData(titleId, f));
    }
    if (op == "CreatePlayerStatisticDefinition" || op == "UpdatePlayerStatisticDefinition") {
        std::string name = f.requiredString("StatisticName", 1, 64);
        std::optional<Aggregation> aggregation;
        std::optional<ResetInterval> interval;
        parseDefinitionFields(aggregation, interval);
        f.finish();
        // Only two operation names reach this line, and their first letter tells them apart.
        // Another name added to the condition above would need its own test here.
        const auto mode = op[0] == 'C' ? admin::DefineMode::Create : admin::DefineMode::Update;
        return writeThenRespond(
            [=](SqlConnection& c) {
                // The time is taken inside the write, and the same value serves the definition and
                // the version in the reply, so the two cannot fall on different sides of a reset.
                const int64_t now = unixSecondsNow();
                auto d = admin::defineStatistic(c, titleId, name, aggregation, interval, now, mode);
                return okReply({{"Statistic", definitionJson(d, now)}});
            },
            std::move(respond));
    }
    if (op == "GetPlayerStatisticDefinitions") {
        f.finish();
        const int64_t now = unixSecondsNow();
        nlohmann::json list = nlohmann::json::array();
        // The lambda may capture by reference because read() hands back the finished list before
        // this call goes on.
        for (const auto& d : db_.read([&](SqlConnection& c) { return records::listDefinitions(c, titleId); }))
            list.push_back(definitionJson(d, now));
        return respond(okReply({{"Statistics", list}}));
    }
    if (op == "IncrementPlayerStatisticVersion") {
        std::string name = f.requiredString("StatisticName", 1, 64);
        f.finish();
        return writeThenRespond(
            [=](SqlConnection& c) {
                int64_t version = admin::resetStatistic(c, titleId, name, unixSecondsNow());
                return okReply({{"StatisticVersion", {{"StatisticName", name}, {"Version", version}}}});
            },
            std::move(respond));
    }
    if (op == "BanUsers" || op == "RevokeAllBansForUser") {
        // Both operations share one path: a revocation becomes a list with a single entry and an
        // empty reason, and `ban` decides which way the state is set.
        std::vector<std::pair<std::string, std::string>> bans;
        const bool ban = op == "BanUsers";
        if (ban) {
            auto list = f.optionalObjectList("Bans", 100);
            // The missing list is reported here, and the loop then runs over an empty one, so
            // nothing below has to handle an absent list.
            if (!list) f.fail("Bans", "The Bans field is required.");
            for (auto& item : list.value_or(std::vector<RequestFields>{})) {
                std::string id = item.requiredString("PlayFabId", 1, 128);
                std::string reason = item.optionalString("Reason", 140).value_or("");
                // Only `f` is finished, so each entry's own fields have to be brought into it for
                // finish() to cover them.
                f.absorb(item);
                bans.emplace_back(id, reason);
            }
        } else {
            bans.emplace_back(f.requiredString("PlayFabId", 1, 128), "");
        }
        f.finish();
        // Cached sessions forget their ban state once the change is committed, not before: a
        // call in between would cache the old state again.
        Respond forgetSessionsThenRespond = [this, respond = std::move(respond)](Reply reply) {
            // Drops the sessions of everyone, not just of the players named. From here on
            // `respond` has been moved into this wrapper, so the write must be given the wrapper.
            sessions_.clear();
            respond(std::move(reply));
        };
        return writeThenRespond(
            [=](SqlConnection& c) {
                nlohmann::json data = nlohmann::json::array();
                for (const auto& [id, reason] : bans) {
                    admin::setBanned(c, titleId, id, ban, reason);
                    data.push_back({{"PlayFabId", id}, {"Reason", reason}, {"Active", ban}});
                }
                return okReply({{"BanData", data}});
            },
            std::move(forgetSessionsThenRespond));
    }
    if (op == "AddEmailLogin") {
        std::string email = f.requiredString("Email", 3, 254);
        std::string password = f.requiredString("Password", 6, 100);
        if (!email.empty() && !admin::looksLikeEmail(email))
            f.fail("Email", "The field Email is not an e-mail address.");
        f.finish();
        // Hashing a password is slow on purpose, so it is posted as separate work, and the write
        // is started from there once the hash exists. This call returns at once and the reply
        // follows later.
        passwordWork_.post([this, titleId, email, password, respond = std::move(respond)]() {
            std::string hash;
            try {
                hash = hashPassword(password);
            } catch (const std::exception&) {
                return respond(
                    errorReply(ErrorKind::ServiceUnavailable, "The password could not be hashed now."));
            }
            writeThenRespond(
                [=](SqlConnection& c) {
                    return okReply(
                        {{"PlayFabId", admin::addEmailLogin(c, titleId, email, hash, unixSecondsNow())}});
                },
                respond);
        });
        return;
    }
    // Reached only when `op` matched none of the branches above.
    noOperationAt(call.path);
}

}  // namespace hr::server
