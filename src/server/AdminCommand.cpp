#include "server/AdminCommand.h"

#include <iostream>

#include "server/AdminOperations.h"
#include "server/Crypto.h"
#include "server/GameTitleData.h"
#include "server/ServerTime.h"
#include "server/api/ApiError.h"
#include "server/storage/Database.h"

namespace hr::server {

int runAdminCommand(const ServerSettings& settings, const std::vector<std::string>& args, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    const std::string& command = args.at(0);
    auto need = [&](size_t count, const char* usage) {
        if (args.size() - 1 >= count) return true;
        err << "usage: heroes-road-server admin " << usage << "\n";
        return false;
    };
    try {
        initCrypto();
        Database db(settings.database, 1);
        auto write = [&](Database::WriteOp op) { db.writeAndWait(std::move(op)); };
        const int64_t now = unixSecondsNow();

        if (command == "set-title-data") {
            if (!need(3, "set-title-data TITLE KEY VALUE")) return 2;
            write([&](SqlConnection& c) { records::setTitleData(c, args[1], args[2], args[3]); });
        } else if (command == "delete-title-data") {
            if (!need(2, "delete-title-data TITLE KEY")) return 2;
            write([&](SqlConnection& c) { records::deleteTitleData(c, args[1], args[2]); });
        } else if (command == "get-title-data") {
            if (!need(1, "get-title-data TITLE [KEY...]")) return 2;
            auto data = db.read([&](SqlConnection& c) { return records::listTitleData(c, args[1]); });
            for (const auto& [key, value] : data) {
                bool wanted = args.size() == 2;
                for (size_t i = 2; i < args.size(); ++i) wanted = wanted || args[i] == key;
                if (wanted) out << key << "\t" << value << "\n";
            }
        } else if (command == "define-statistic") {
            if (!need(4, "define-statistic TITLE NAME Last|Max|Sum Never|Day|Week|Month")) return 2;
            auto aggregation = parseAggregation(args[3]);
            auto interval = parseResetInterval(args[4]);
            if (!aggregation || !interval) {
                err << "aggregation must be Last, Max or Sum; interval Never, Day, Week or Month\n";
                return 2;
            }
            write([&](SqlConnection& c) {
                bool exists = records::findDefinition(c, args[1], args[2]).has_value();
                auto d =
                    admin::defineStatistic(c, args[1], args[2], aggregation, interval, now,
                                           exists ? admin::DefineMode::Update : admin::DefineMode::Create);
                out << d.name << "\t" << aggregationName(d.aggregation) << "\t"
                    << resetIntervalName(d.interval) << "\tversion " << d.versionAt(now) << "\n";
            });
        } else if (command == "list-statistics") {
            if (!need(1, "list-statistics TITLE")) return 2;
            for (const auto& d :
                 db.read([&](SqlConnection& c) { return records::listDefinitions(c, args[1]); }))
                out << d.name << "\t" << aggregationName(d.aggregation) << "\t"
                    << resetIntervalName(d.interval) << "\tversion " << d.versionAt(now) << "\n";
        } else if (command == "reset-statistic") {
            if (!need(2, "reset-statistic TITLE NAME")) return 2;
            write([&](SqlConnection& c) {
                out << "version " << admin::resetStatistic(c, args[1], args[2], now) << "\n";
            });
        } else if (command == "ban" || command == "unban") {
            if (!need(2, "ban|unban TITLE PLAYFAB_ID [REASON]")) return 2;
            std::string reason = args.size() > 3 ? args[3] : "";
            write([&](SqlConnection& c) { admin::setBanned(c, args[1], args[2], command == "ban", reason); });
        } else if (command == "add-email-login") {
            if (!need(2, "add-email-login TITLE EMAIL  (password on standard input)")) return 2;
            if (!admin::looksLikeEmail(args[2])) {
                err << "not an e-mail address: " << args[2] << "\n";
                return 2;
            }
            std::string password;
            std::getline(in, password);
            if (password.size() < 6 || password.size() > 100) {
                err << "the password must have 6 to 100 characters\n";
                return 2;
            }
            std::string hash = hashPassword(password);
            write([&](SqlConnection& c) {
                out << admin::addEmailLogin(c, args[1], args[2], hash, now) << "\n";
            });
        } else if (command == "seed-game-title-data") {
            if (!need(1, "seed-game-title-data TITLE")) return 2;
            write([&](SqlConnection& c) { seedGameTitleData(c, args[1], now); });
        } else {
            err << "unknown admin command " << command << " (see --help)\n";
            return 2;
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
