#pragma once
// The request bodies a player of the game sends, shared by the load tool and the in-process
// benchmark so that both measure the same calls.

#include <random>
#include <string>

namespace hr::bench {

// The statistics the game sends each minute, in the order of statisticsBody's values.
inline const char* const kGameStatisticNames[8] = {"最高波数",           "总波数",       "击杀敌人",
                                                   "花费的资金（总计）", "花费的资金（每日）", "挑战地图击杀",
                                                   "史诗Boss击杀",       "兽人部落击杀"};

// Every save differs from the one before, as the game's do: the save text (its head stands in
// for the compressed record, which changes throughout), the time played and the resources.
inline std::string saveBody(long player, int round) {
    // About the size of a real save text: base64 of the compressed record.
    static const std::string save = [] {
        std::string s;
        std::mt19937 random(7);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 8192; ++i) s.push_back(alphabet[random() % 64]);
        return s;
    }();
    const std::string head = std::to_string(player) + "x" + std::to_string(round);
    return std::string(R"({"Permission":"Public","Data":{"UserData":")") + head + save.substr(head.size()) +
           R"(","HighestWave":")" + std::to_string(100 + player % 5000 + round / 4) + R"(","TimePlayed":")" +
           std::to_string(123456 + round * 30) + R"(","MoneySpent":"0",)" +
           R"("Resources":"Gold: )" + std::to_string(1234567 + round * 1000) +
           R"( // BPs: 1,234 // Gems: 56","AutoBanned":"False"}})";
}

// What the game sends each minute: the wave reached and the running spend as they stand, and
// for the rest what was gained since the last send, which is mostly nothing for the rarer
// modes (the server adds those up, so an unchanged sum writes nothing).
inline std::string statisticsBody(long player, int round) {
    const long wave = 100 + player % 5000 + round / 4;
    const long values[8] = {wave, 2, 60 + player % 40, 1000 + player % 7, 0, 0, round % 10 == 0 ? 1 : 0, 0};
    std::string body = R"({"Statistics":[)";
    for (int i = 0; i < 8; ++i) {
        if (i) body += ",";
        body += std::string(R"({"StatisticName":")") + kGameStatisticNames[i] + R"(","Value":)" +
                std::to_string(values[i]) + "}";
    }
    return body + "]}";
}

// The tournament score, sent every 30 seconds to the player's bracket. It grows with the rounds
// and starts over before it leaves the 32 bits a statistic holds.
inline std::string tournamentBody(long player, int round) {
    const long score = (round * 100000L + player % 86400) % 2147483647L;
    return std::string(R"({"Statistics":[{"StatisticName":"Tourn B)") + std::to_string(1 + player % 12) +
           R"(","Value":)" + std::to_string(score) + "}]}";
}

}  // namespace hr::bench
