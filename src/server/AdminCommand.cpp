/*
 * Runs one admin command from the command line against the server's database. runAdminCommand()
 * finds the command in a table, checks its arguments in full, then opens the database and carries
 * it out with the same operations the admin API uses. Results go to `out` and problems to `err`.
 * The exit code is 0 for success, 2 for a mistake in the command line, found before any file is
 * touched, and 1 for a failure once the work has begun.
 */
#include "server/AdminCommand.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

#include "server/AdminOperations.h"
#include "server/Crypto.h"
#include "server/DatabaseFiles.h"
#include "server/GameTitleData.h"
#include "server/ServerTime.h"
#include "server/api/ApiError.h"
#include "server/api/RequestFields.h"
#include "server/storage/Database.h"

namespace hr::server {

namespace {

// One row of the command table. The name selects the command, the count guards the fixed positions
// in `args` that later code reads without checking, and the text is printed when too few arguments
// are given.
struct CommandUsage {
    std::string_view name;
    size_t arguments;  // at least this many after the command
    const char* usage;
};

// Each count must cover the arguments that are read unconditionally: define-statistic reads up to
// args[4] and so asks for 4. Optional ones, such as the reason of a ban, are left out of it.
constexpr CommandUsage kCommands[] = {
    {"set-title-data", 3, "set-title-data TITLE KEY VALUE"},
    {"delete-title-data", 2, "delete-title-data TITLE KEY"},
    {"get-title-data", 1, "get-title-data TITLE [KEY...]"},
    {"define-statistic", 4, "define-statistic TITLE NAME Last|Max|Sum Never|Day|Week|Month"},
    {"list-statistics", 1, "list-statistics TITLE"},
    {"reset-statistic", 2, "reset-statistic TITLE NAME"},
    {"ban", 2, "ban|unban TITLE PLAYFAB_ID [REASON]"},
    {"unban", 2, "ban|unban TITLE PLAYFAB_ID [REASON]"},
    {"add-email-login", 2, "add-email-login TITLE EMAIL  (password on standard input)"},
    {"seed-game-title-data", 1, "seed-game-title-data TITLE"},
    {"set-gift", 3, "set-gift TITLE PLAYFAB_ID DAY [gold=N] [bps=N] [gems=N] [orbs=N] [keys=N] [speed=0|1]"},
    {"set-event", 3, "set-event TITLE TournamentDate|TournamentType|OnVersionNum VALUE"},
};

// The gift of `set-gift` from its arguments, or a problem.
std::optional<admin::Gift> giftFromArguments(const std::vector<std::string>& args, std::string& problem) {
    admin::Gift gift;
    // The positions are the command at 0, the title at 1, the player at 2 and the day at 3. The
    // caller has already made sure that all of them exist.
    gift.playerId = args[2];
    auto day = admin::dayText(args[3]);
    if (!day) {
        problem = "not a day: " + args[3] + " (for example 2027-01-03)";
        return std::nullopt;
    }
    gift.day = *day;
    const std::pair<const char*, int64_t*> amounts[] = {{"gold", &gift.gold},
                                                        {"bps", &gift.bps},
                                                        {"gems", &gift.gems},
                                                        {"orbs", &gift.orbs},
                                                        {"keys", &gift.keys}};
    // The rest are name=number parts in free order. A part given twice keeps its last value:
    // gold=5 gold=7 stores 7. Parts left out keep the defaults of Gift.
    for (size_t i = 4; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const size_t eq = arg.find('=');
        // Without an equals sign `eq` is npos and substr() takes the whole argument as the name,
        // with an empty value that is turned down below.
        const std::string name = arg.substr(0, eq);
        const std::string text = eq == std::string::npos ? "" : arg.substr(eq + 1);
        int64_t value = -1;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Text that is not a whole number in full counts as -1. For "12x" the parser reads 12 but
        // stops at the x, so the end does not match; "+5" fails at once, because from_chars takes
        // no plus sign.
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) value = -1;
        if (name == "speed") {
            if (value != 0 && value != 1) {
                problem = "speed must be 0 or 1";
                return std::nullopt;
            }
            gift.doubleSpeed = value == 1;
            continue;
        }
        int64_t* amount = nullptr;
        // The name is compared by content, as `name` is a std::string. No match leaves `amount`
        // null, which reports an unknown part.
        for (const auto& [known, field] : amounts)
            if (name == known) amount = field;
        if (!amount) {
            problem = "unknown gift part " + arg + " (gold=, bps=, gems=, orbs=, keys=, speed=)";
            return std::nullopt;
        }
        // The -1 of unreadable text is passed on here too, so the message about it comes from the
        // same place as the one about range.
        if (std::string why = admin::giftAmountProblem(name, value); !why.empty()) {
            problem = why;
            return std::nullopt;
        }
        *amount = value;
    }
    return gift;
}

}  // namespace

int runAdminCommand(const ServerSettings& settings, const std::vector<std::string>& args, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    // Everything the command line says is checked before the database is opened, so that a
    // mistyped command neither creates a database file nor brings one's schema up to date.
    const std::string& command = args.at(0);
    // `args` must hold at least the command itself: at(0) throws on an empty list, and that
    // happens outside the try block below.
    const CommandUsage* usage = nullptr;
    for (const auto& known : kCommands)
        if (known.name == command) usage = &known;
    if (!usage) {
        err << "unknown admin command " << command << " (see --help)\n";
        return 2;
    }
    // The command itself is not counted. "set-gift TITLE PLAYER" has three entries but only 2
    // arguments, fewer than the 3 needed, so the usage is printed.
    if (args.size() - 1 < usage->arguments) {
        err << "usage: heroes-road-server admin " << usage->usage << "\n";
        return 2;
    }
    // The same texts the admin API accepts: a value stored from here is served to every player.
    struct TextArgument {
        size_t index;
        const char* what;
        size_t minChars;
        size_t maxChars;
    };
    // Collects the arguments to check, by their position in `args`. The title is always at 1,
    // since every command in the table takes one first. VALUE and REASON may be empty, hence their
    // minimum of 0.
    std::vector<TextArgument> texts = {{1, "TITLE", 1, 64}};
    if (command == "set-title-data" || command == "delete-title-data") texts.push_back({2, "KEY", 1, 256});
    if (command == "set-title-data") texts.push_back({3, "VALUE", 0, settings.maxUserDataValueBytes});
    if (command == "define-statistic" || command == "reset-statistic") texts.push_back({2, "NAME", 1, 64});
    if (command == "set-gift") texts.push_back({2, "PLAYFAB_ID", 1, 128});
    if (command == "ban" || command == "unban")
        texts.insert(texts.end(), {{2, "PLAYFAB_ID", 1, 128}, {3, "REASON", 0, 140}});
    for (const auto& t : texts) {
        // Skips an optional argument that was not given, such as the reason of a ban.
        if (t.index >= args.size()) continue;
        if (std::string problem = textProblem(t.what, args[t.index], t.minChars, t.maxChars);
            !problem.empty()) {
            err << problem << "\n";
            return 2;
        }
    }
    std::optional<Aggregation> aggregation;
    std::optional<ResetInterval> interval;
    if (command == "define-statistic") {
        // Both parsers run before the test, so one message covers either mistake. Unlike in the
        // API, neither part may be left out.
        aggregation = parseAggregation(args[3]);
        interval = parseResetInterval(args[4]);
        if (!aggregation || !interval) {
            err << "aggregation must be Last, Max or Sum; interval Never, Day, Week or Month\n";
            return 2;
        }
    }
    std::optional<admin::Gift> gift;
    std::optional<std::string> eventValue;
    std::string problem;
    // The assignment inside the condition runs only for set-gift. For other commands `gift` stays
    // empty and must not be dereferenced; `eventValue` below works the same way.
    if (command == "set-gift" && !(gift = giftFromArguments(args, problem))) {
        err << problem << "\n";
        return 2;
    }
    if (command == "set-event" && !(eventValue = admin::eventKeyValue(args[2], args[3], problem))) {
        err << problem << "\n";
        return 2;
    }
    std::string password;
    if (command == "add-email-login") {
        if (!admin::looksLikeEmail(args[2])) {
            err << "not an e-mail address: " << args[2] << "\n";
            return 2;
        }
        // The password is read from the input rather than from `args`, which keeps it out of the
        // shell history and the process list. Only the first line counts, and an input with
        // nothing in it leaves the text empty and fails the length check.
        std::getline(in, password);
        if (password.size() < 6 || password.size() > 100) {
            err << "the password must have 6 to 100 characters\n";
            return 2;
        }
    }

    try {
        initCrypto();
        createDatabaseFiles(settings.database, settings.databaseFileMode);
        Database db(settings.database, 1);
        // Waits until the write is done. That is why the operations may capture by reference, and
        // why a failure can reach the handlers at the end of this function.
        auto write = [&](Database::WriteOp op) { db.writeAndWait(std::move(op)); };
        // One time for the whole command, so that a definition and the version printed for it
        // agree.
        const int64_t now = unixSecondsNow();

        // Every command in kCommands needs a branch in this chain. There is no final else, so a
        // name known only to the table would do nothing and still return 0.
        if (command == "set-title-data") {
            write([&](SqlConnection& c) { records::setTitleData(c, args[1], args[2], args[3]); });
        } else if (command == "delete-title-data") {
            write([&](SqlConnection& c) { records::deleteTitleData(c, args[1], args[2]); });
        } else if (command == "get-title-data") {
            auto data = db.read([&](SqlConnection& c) { return records::listTitleData(c, args[1]); });
            for (const auto& [key, value] : data) {
                // With no key named, `args` holds just the command and the title, and every entry
                // is printed. A named key that does not exist prints nothing and is not an error.
                bool wanted = args.size() == 2;
                for (size_t i = 2; i < args.size(); ++i) wanted = wanted || args[i] == key;
                if (wanted) out << key << "\t" << value << "\n";
            }
        } else if (command == "define-statistic") {
            write([&](SqlConnection& c) {
                // Looks the statistic up inside the same write that changes it, and picks update
                // or create accordingly. The command can therefore be repeated, while the API has
                // a separate call for each.
                bool exists = records::findDefinition(c, args[1], args[2]).has_value();
                auto d =
                    admin::defineStatistic(c, args[1], args[2], aggregation, interval, now,
                                           exists ? admin::DefineMode::Update : admin::DefineMode::Create);
                out << d.name << "\t" << aggregationName(d.aggregation) << "\t"
                    << resetIntervalName(d.interval) << "\tversion " << d.versionAt(now) << "\n";
            });
        } else if (command == "list-statistics") {
            for (const auto& d :
                 db.read([&](SqlConnection& c) { return records::listDefinitions(c, args[1]); }))
                out << d.name << "\t" << aggregationName(d.aggregation) << "\t"
                    << resetIntervalName(d.interval) << "\tversion " << d.versionAt(now) << "\n";
        } else if (command == "reset-statistic") {
            write([&](SqlConnection& c) {
                out << "version " << admin::resetStatistic(c, args[1], args[2], now) << "\n";
            });
        } else if (command == "ban" || command == "unban") {
            std::string reason = args.size() > 3 ? args[3] : "";
            write([&](SqlConnection& c) { admin::setBanned(c, args[1], args[2], command == "ban", reason); });
        } else if (command == "add-email-login") {
            // Hashed before the write starts, so that the slow work does not hold up the database
            // operation.
            std::string hash = hashPassword(password);
            write([&](SqlConnection& c) {
                out << admin::addEmailLogin(c, args[1], args[2], hash, now) << "\n";
            });
        } else if (command == "seed-game-title-data") {
            write([&](SqlConnection& c) { seedGameTitleData(c, args[1], now); });
        } else if (command == "set-gift") {
            // The gift is certain to be there: a set-gift that could not be read has already
            // returned 2.
            write([&](SqlConnection& c) { admin::setGift(c, args[1], *gift); });
        } else if (command == "set-event") {
            write([&](SqlConnection& c) { records::setTitleData(c, args[1], args[2], *eventValue); });
        }
        return 0;
    } catch (const ApiError& e) {
        // Handled ahead of the general case so that the name of the error kind is printed along
        // with its message.
        err << errorInfo(e.kind()).name << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace hr::server
