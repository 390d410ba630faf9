#pragma once
// The save manager: packs the game state and the 51 hero records into the save text, keeps it in
// the device store and, when connected, in the backend's user data; reads the device copy at
// start and loads the first scene; and runs the save clock that limits how often the game saves.
// It lives in the start scene and survives every scene change; a second copy destroys itself.
//
// The web portal reads the backend's copy, and keeps one device copy per portal player (and one
// for a guest) in the browser. Of the two copies the one with more time played is the newer:
// at start it is the one played; a backend that cannot be reached plays the browser's copy; and
// after a reconnection the game in play is written to the backend only when the backend's copy
// did not go further meanwhile (another browser played on). A portal account without any save
// takes the progress the browser's guest made.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/RecordFields.h"
#include "platform/scene/Component.h"

namespace hr {

class GameManager;
struct SceneLoad;

// X(type, name, new-player value) for each field of the save record, in save order: the tutorial
// step, the game-state record and one hero record per listTowers entry, Tower0Data ... Tower50Data.
// clang-format off
#define HR_SAVE_HERO_SLOT(X, n) X(std::string, Tower##n##Data, "")
#define HR_SAVE_HERO_SLOTS(X)                                                                           \
    HR_SAVE_HERO_SLOT(X, 0) HR_SAVE_HERO_SLOT(X, 1) HR_SAVE_HERO_SLOT(X, 2) HR_SAVE_HERO_SLOT(X, 3)     \
    HR_SAVE_HERO_SLOT(X, 4) HR_SAVE_HERO_SLOT(X, 5) HR_SAVE_HERO_SLOT(X, 6) HR_SAVE_HERO_SLOT(X, 7)     \
    HR_SAVE_HERO_SLOT(X, 8) HR_SAVE_HERO_SLOT(X, 9) HR_SAVE_HERO_SLOT(X, 10) HR_SAVE_HERO_SLOT(X, 11)   \
    HR_SAVE_HERO_SLOT(X, 12) HR_SAVE_HERO_SLOT(X, 13) HR_SAVE_HERO_SLOT(X, 14) HR_SAVE_HERO_SLOT(X, 15) \
    HR_SAVE_HERO_SLOT(X, 16) HR_SAVE_HERO_SLOT(X, 17) HR_SAVE_HERO_SLOT(X, 18) HR_SAVE_HERO_SLOT(X, 19) \
    HR_SAVE_HERO_SLOT(X, 20) HR_SAVE_HERO_SLOT(X, 21) HR_SAVE_HERO_SLOT(X, 22) HR_SAVE_HERO_SLOT(X, 23) \
    HR_SAVE_HERO_SLOT(X, 24) HR_SAVE_HERO_SLOT(X, 25) HR_SAVE_HERO_SLOT(X, 26) HR_SAVE_HERO_SLOT(X, 27) \
    HR_SAVE_HERO_SLOT(X, 28) HR_SAVE_HERO_SLOT(X, 29) HR_SAVE_HERO_SLOT(X, 30) HR_SAVE_HERO_SLOT(X, 31) \
    HR_SAVE_HERO_SLOT(X, 32) HR_SAVE_HERO_SLOT(X, 33) HR_SAVE_HERO_SLOT(X, 34) HR_SAVE_HERO_SLOT(X, 35) \
    HR_SAVE_HERO_SLOT(X, 36) HR_SAVE_HERO_SLOT(X, 37) HR_SAVE_HERO_SLOT(X, 38) HR_SAVE_HERO_SLOT(X, 39) \
    HR_SAVE_HERO_SLOT(X, 40) HR_SAVE_HERO_SLOT(X, 41) HR_SAVE_HERO_SLOT(X, 42) HR_SAVE_HERO_SLOT(X, 43) \
    HR_SAVE_HERO_SLOT(X, 44) HR_SAVE_HERO_SLOT(X, 45) HR_SAVE_HERO_SLOT(X, 46) HR_SAVE_HERO_SLOT(X, 47) \
    HR_SAVE_HERO_SLOT(X, 48) HR_SAVE_HERO_SLOT(X, 49) HR_SAVE_HERO_SLOT(X, 50)

#define HR_DATA_MANAGER_FIELDS(X)       \
    X(int, onTutNum, 0)                 \
    X(std::string, GameManagerData, "") \
    HR_SAVE_HERO_SLOTS(X)
// clang-format on

class DataManager : public Component {
public:
    static inline DataManager* Instance = nullptr;

    static constexpr int heroSlots = 51;
    static constexpr int tutorialFinished = 99;  // onTutNum once the tutorial is over
    static constexpr float firstLoginDelay =
        30.0f;  // lastReconnectAttempt at start: the first login always passes
    static constexpr const char* userDataKey = "UserData";
    // What the web portal tells the player about the save played (saveSourceMessage).
    static constexpr const char* playingDeviceCopyNotice =
        "无法连接到服务器，正在使用本浏览器中保存的进度。\n服务器恢复后，进度会自动上传。";
    static constexpr const char* serverCopyAheadNotice =
        "服务器上的存档比本浏览器中的更新。\n本次进度只保存在本浏览器中；重新载入页面时，将继续游戏时间更长的存档。";

#define HR_DECLARE_FIELD(type, name, initial) type name = initial;
    HR_DATA_MANAGER_FIELDS(HR_DECLARE_FIELD)
#undef HR_DECLARE_FIELD

    // ---- Runtime fields: not saved ----
    float waitSaveTimer = 0.0f;   // seconds since the last save, counted while the game scene runs
    float waitLimitTime = 30.0f;  // the least time between unforced saves
    float lastReconnectAttempt = firstLoginDelay;  // seconds since the last login attempt
    // When the device copy could not be read: what the data folder's notice tells the player
    // (it takes the text when it shows it). Empty otherwise.
    std::string unreadableSaveMessage;
    // On the web portal, where the save played comes from when that is not the backend, for the
    // same notice. Empty otherwise.
    std::string saveSourceMessage;

    // The record's fields in save order, and hero slot `index`'s text.
    static std::span<const RecordField<DataManager>> persistentFields();
    std::string& towerData(int index);
    const std::string& towerData(int index) const;

    // The record as one JSON object, keys in save order, and the save text made from it.
    std::string recordJson() const;
    std::string saveText() const;
    // Overwrites the fields whose keys `json` holds (see readRecord).
    bool loadRecordJson(std::string_view json);
    // Decodes a save text and overwrites the record from it. A text that is damaged, or is not a
    // save record, or holds an inner record that is not a JSON object, changes nothing: false,
    // with the reason in `whyNot`.
    bool loadSaveText(std::string_view text, std::string* whyNot);
    // The game time played (statTimePlayed) in a save text: nothing when it is empty or cannot
    // be read; how the web portal tells the newer of two copies.
    static std::optional<int64_t> timePlayedIn(std::string_view saveText);

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Saves to the device and, when connected, to the backend, unless the tutorial is still
    // running or (without force) the last save was less than waitLimitTime ago.
    void saveData(bool forceSave);
    // Reads the save into the record, then loads the first scene: the device copy, or on the web
    // portal the backend's (without it the game cannot start). Only the first call of a launch
    // does anything, unless the backend could not be read.
    void loadData();
    // Loads "GameScene" (tutorial begun) or "IntroScene" (never begun) in the background, driving
    // the loading bar.
    void loadScene();
    void updatePlayfabDisplayName(const std::string& name);
    // Web portal, after a reconnection inside the game: reads the backend's copy and lets saves
    // reach it again unless it has more time played than the game in play.
    void checkServerCopy();
    // Saves reach the backend (when connected): false while the backend's copy is unchecked or
    // ahead of the game in play.
    bool savesReachServer() const { return serverCopy_ == ServerCopy::Behind; }
    // The device store's key of this player's copy: "UserData", or on the web portal one key per
    // portal player, "UserData:" and their portal id ("0" for a guest). Fixed when the save is read.
    const std::string& deviceCopyKey() const { return deviceCopyKey_; }

    // "Gold: 1,234 // BPs: 56 // Gems: 7"
    static std::string resourcesSummary(const GameManager& game);

private:
    enum class SaveSource { DeviceStore, Backend };
    // What the backend's copy is to the game in play.
    enum class ServerCopy {
        Behind,     // not ahead (or never read, off the web portal): saves write over it
        Unchecked,  // not read since the connection was lost
        Ahead,      // more time played: left alone until the next start compares again
    };

    void fillRecord();
    void sendToBackend(const std::string& text);
    void loadFromBackend(const std::string& playFabId);
    // The newer of the backend's copy and this player's device copy.
    void playNewerCopy(const std::string& serverText);
    // The backend cannot be reached at start: the device copy, or the connection panel without one.
    void playDeviceCopyWithoutServer();
    void compareWithServerCopy(const std::string& serverText);
    void failedBackendLoad();
    void applyLoadedText(const std::string& text, SaveSource source);
    void setAsideUnreadableSave(const std::string& text, const std::string& why, SaveSource source);
    void stepSceneLoad();
    bool gameSceneIsLoaded() const;

    // The quoted nested records of the last save: most of the heroes' records are the same in
    // the next one.
    mutable QuotedTexts quotedRecords_;
    bool loadUnderWay_ = false;
    ServerCopy serverCopy_ = ServerCopy::Behind;
    std::string deviceCopyKey_ = userDataKey;
    std::string sceneToLoad_;
    int64_t loadRequestedFrame_ = 0;
    std::shared_ptr<SceneLoad> sceneLoad_;
};

}  // namespace hr
