#include "server/AdminCommand.h"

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

struct CommandUsage {
    std::string_view name;
    size_t arguments;  // at least this many after the command
    const char* usage;
};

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
};

}  // namespace

int runAdminCommand(const ServerSettings& settings, const std::vector<std::string>& args, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    // Everything the command line says is checked before the database is opened, so that a
    // mistyped command neither creates a database file nor brings one's schema up to date.
    const std::string& command = args.at(0);
    const CommandUsage* usage = nullptr;
    for (const auto& known : kCommands)
        if (known.name == command) usage = &known;
    if (!usage) {
        err << "unknown admin command " << command << " (see --help)\n";
        return 2;
    }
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
    std::vector<TextArgument> texts = {{1, "TITLE", 1, 64}};
    if (command == "set-title-data" || command == "delete-title-data") texts.push_back({2, "KEY", 1, 256});
    if (command == "set-title-data") texts.push_back({3, "VALUE", 0, settings.maxUserDataValueBytes});
    if (command == "define-statistic" || command == "reset-statistic") texts.push_back({2, "NAME", 1, 64});
    if (command == "ban" || command == "unban") texts.insert(texts.end(), {{2, "PLAYFAB_ID", 1, 128}, {3, "REASON", 0, 140}});
    for (const auto& t : texts) {
        if (t.index >= args.size()) continue;
        if (std::string problem = textProblem(t.what, args[t.index], t.minChars, t.maxChars); !problem.empty()) {
            err << problem << "\n";
            return 2;
        }
    }
    std::optional<Aggregation> aggregation;
    std::optional<ResetInterval> interval;
    if (command == "define-statistic") {
        aggregation = parseAggregation(args[3]);
        interval = parseResetInterval(args[4]);
        if (!aggregation || !interval) {
            err << "aggregation must be Last, Max or Sum; interval Never, Day, Week or Month\n";
            return 2;
        }
    }
    std::string password;
    if (command == "add-email-login") {
        if (!admin::looksLikeEmail(args[2])) {
            err << "not an e-mail address: " << args[2] << "\n";
            return 2;
        }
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
        auto write = [&](Database::WriteOp op) { db.writeAndWait(std::move(op)); };
        const int64_t now = unixSecondsNow();

        if (command == "set-title-data") {
            write([&](SqlConnection& c) { records::setTitleData(c, args[1], args[2], args[3]); });
        } else if (command == "delete-title-data") {
            write([&](SqlConnection& c) { records::deleteTitleData(c, args[1], args[2]); });
        } else if (command == "get-title-data") {
            auto data = db.read([&](SqlConnection& c) { return records::listTitleData(c, args[1]); });
            for (const auto& [key, value] : data) {
                bool wanted = args.size() == 2;
                for (size_t i = 2; i < args.size(); ++i) wanted = wanted || args[i] == key;
                if (wanted) out << key << "\t" << value << "\n";
            }
        } else if (command == "define-statistic") {
            write([&](SqlConnection& c) {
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
            std::string hash = hashPassword(password);
            write([&](SqlConnection& c) {
                out << admin::addEmailLogin(c, args[1], args[2], hash, now) << "\n";
            });
        } else if (command == "seed-game-title-data") {
            write([&](SqlConnection& c) { seedGameTitleData(c, args[1], now); });
        }
        return 0;
    } catch (const ApiError& e) {
        err << errorInfo(e.kind()).name << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace hr::server
