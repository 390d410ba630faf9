#include "core/DataManager.h"

#include <algorithm>
#include <array>
#include <climits>

#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "core/LoginManager.h"
#include "core/SaveText.h"
#include "core/SceneLoadManager.h"
#include "core/Tower.h"
#include "platform/Log.h"
#include "platform/Show.h"
#include "platform/backend/BackendClient.h"
#include "platform/json/FlatJson.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/DeviceId.h"
#include "platform/store/PreferencesStore.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiElement.h"

namespace hr {

namespace {

#define HR_FIELD_ENTRY(type, name, initial) RecordField<DataManager>{#name, &DataManager::name},
const std::array kDataManagerFields{HR_DATA_MANAGER_FIELDS(HR_FIELD_ENTRY)};
#undef HR_FIELD_ENTRY

constexpr size_t kFirstHeroSlot = 2;  // after onTutNum and GameManagerData
static_assert(kDataManagerFields.size() == kFirstHeroSlot + DataManager::heroSlots);


std::string twoDecimals(float value) {
    return formatNumber(value, NumberForm::F2);
}

bool isAuthenticationFailure(int code) {
    return code == BackendError::NotAuthenticated || code == BackendError::InvalidSessionTicket ||
           code == BackendError::AuthTokenExpired;
}

std::string userDataIn(const GetUserDataResult& result) {
    auto saved = result.Data.find(DataManager::userDataKey);
    return saved == result.Data.end() ? std::string() : saved->second.Value;
}

// The device store's key of a portal player's copy of the save, by their portal id.
std::string portalCopyKey(const std::string& portalUserId) {
    return std::string(DataManager::userDataKey) + ":" + portalUserId;
}

// Whose copy of the save the device store keeps for the player now logging in.
std::string deviceCopyKeyFor(const LoginManager* login) {
    if (!login || !login->onWebPortal()) return DataManager::userDataKey;
    return portalCopyKey(login->PlayerLoggedIntoKongregate ? login->KongregateUserId : LoginManager::guestUserId);
}

void setLoadingBar(float progress, const char* text = nullptr) {
    LoginManager* login = LoginManager::Instance;
    if (!login) return;
    login->loadingProgress = progress;
    if (text) login->loadingText = text;
}

}  // namespace

std::span<const RecordField<DataManager>> DataManager::persistentFields() {
    return kDataManagerFields;
}

std::string& DataManager::towerData(int index) {
    return this->*std::get<std::string DataManager::*>(kDataManagerFields.at(kFirstHeroSlot + index).member);
}

const std::string& DataManager::towerData(int index) const {
    return const_cast<DataManager*>(this)->towerData(index);
}

std::string DataManager::recordJson() const {
    return writeRecord<DataManager>(*this, persistentFields(), quotedRecords_);
}

std::string DataManager::saveText() const {
    return encodeSaveText(recordJson());
}

bool DataManager::loadRecordJson(std::string_view json) {
    return readRecord<DataManager>(*this, json, persistentFields(), "save record");
}

// ---- Life cycle ----

void DataManager::awake() {
    if (Instance && Instance != this) {
        scene().destroy(gameObject);
        return;
    }
    Instance = this;
    if (SceneManager::Instance) SceneManager::Instance->dontDestroyOnLoad(gameObject);
    gameObject->name = "Data Manager";
    lastReconnectAttempt = firstLoginDelay;
}

void DataManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DataManager::update() {
    if (sceneLoad_ || !sceneToLoad_.empty()) stepSceneLoad();
    if (!gameSceneIsLoaded()) return;
    // The save clock and the login throttle count only while the game scene runs.
    const float deltaTime = scene().deltaTime();
    waitSaveTimer += deltaTime;
    lastReconnectAttempt += deltaTime;
    if (waitSaveTimer >= waitLimitTime) saveData(true);
}

bool DataManager::gameSceneIsLoaded() const {
    return SceneLoadManager::Instance && SceneLoadManager::Instance->gameIsLoaded;
}

// ---- Saving ----

void DataManager::saveData(bool forceSave) {
    if (onTutNum < DataManager::tutorialFinished) return;  // nothing at all is saved during the tutorial
    if (waitSaveTimer < waitLimitTime && !forceSave) {
        Log::info("saving too often. waiting " + twoDecimals(waitLimitTime - waitSaveTimer) + "s.");
        return;
    }

    fillRecord();
    const std::string text = saveText();

    LoginManager* login = LoginManager::Instance;
    if (login && login->isConnectedPlayfab) {
        if (savesReachServer())
            sendToBackend(text);
        else
            Log::info("the server's copy is not written over: it is unchecked or ahead");
    } else if (login) {
        login->loginToPlayFab();
    }

    Log::info("saved data (local)");
    // Without a device store (some tests and benchmarks) the save stays in the record only.
    if (PreferencesStore* store = PreferencesStore::Instance) {
        store->setString(deviceCopyKey_, text);
        // A failed write stays in memory and is tried again here at every save; the data
        // folder's notice tells the player while writes fail.
        // An autosave's flush must not hold up the frame; a forced save is one the game cannot
        // afford to lose (a purchase, the tutorial's end, quitting), so it is on disk when this
        // returns.
        if (forceSave)
            store->save();
        else
            store->saveInBackground();
        keepUnkeptDeviceId();       // a device id that could not be written at login gets another try
    }

    Log::info("last save was " + twoDecimals(waitSaveTimer) + "s ago");
    waitSaveTimer = 0.0f;
}

void DataManager::fillRecord() {
    if (GameManager::Instance) GameManagerData = GameManager::Instance->saveData();
    if (!TowerManager::Instance) return;
    const auto& towers = TowerManager::Instance->listTowers;
    const int count = std::min(heroSlots, static_cast<int>(towers.size()));
    for (int i = 0; i < count; ++i)
        if (towers[i]) towerData(i) = towers[i]->saveData();
}

std::string DataManager::resourcesSummary(const GameManager& game) {
    return "Gold: " + formatNumber(game.resGold, NumberForm::N0) +
           " // BPs: " + formatNumber(game.resBps, NumberForm::N0) +
           " // Gems: " + formatNumber(game.resGems, NumberForm::N0);
}

void DataManager::sendToBackend(const std::string& text) {
    BackendClient* client = BackendClient::Instance;
    if (!client) return;
    UpdateUserDataRequest request;
    request.Permission = UserDataPermission::Public;
    request.Data[userDataKey] = text;
    if (const GameManager* game = GameManager::Instance) {
        request.Data["HighestWave"] = formatNumber(game->statHighestWave, NumberForm::Whole);
        request.Data["TimePlayed"] = formatNumber(game->statTimePlayed, NumberForm::Whole);
        request.Data["MoneySpent"] = formatNumber(game->statMoneySpent, NumberForm::Whole);
        request.Data["Resources"] = resourcesSummary(*game);
        request.Data["AutoBanned"] = game->isAutoBanned ? "True" : "False";
    }
    client->UpdateUserData(
        request, [](const UpdateUserDataResult&) { Log::info("saved data (server)"); },
        [](const BackendError& error) {
            Log::error("failed save (server) / code = " + std::to_string(error.Error));
            Log::error(error.report());
            LoginManager* login = LoginManager::Instance;
            if (isAuthenticationFailure(error.Error) && login) {
                login->isConnectedPlayfab = false;
                login->loginToPlayFab();
            }
        });
}

void DataManager::updatePlayfabDisplayName(const std::string& name) {
    BackendClient* client = BackendClient::Instance;
    if (!client) return;
    client->UpdateUserTitleDisplayName(
        {name},
        [](const UpdateUserTitleDisplayNameResult&) { Log::info("successfully updated display name"); },
        [](const BackendError& error) {
            Log::error("failed to update display name");
            Log::error(error.report());
        });
}

// ---- Loading ----

void DataManager::loadData() {
    // The save is read once per launch: a second login answer before the game scene (a portal
    // identity handed over twice) must not start the first scene over again.
    if (loadUnderWay_) return;
    loadUnderWay_ = true;
    setLoadingBar(0.15f, "正在检索用户数据 ...");
    const LoginManager* login = LoginManager::Instance;
    deviceCopyKey_ = deviceCopyKeyFor(login);
    if (login && login->onWebPortal() && login->PlayerLoggedIntoKongregate) {
        if (login->isConnectedPlayfab)
            loadFromBackend(login->playFabID);
        else
            playDeviceCopyWithoutServer();
        return;
    }
    // Every other build, and a portal guest, whose save never leaves the browser.
    PreferencesStore* store = PreferencesStore::Instance;
    const std::string text = store ? store->getString(deviceCopyKey_) : std::string();
    Log::info("loaded data (local)");
    applyLoadedText(text, SaveSource::DeviceStore);
}

std::optional<int64_t> DataManager::timePlayedIn(std::string_view saveText) {
    if (saveText.empty()) return std::nullopt;
    DataManager record;
    std::string whyNot;
    if (!record.loadSaveText(saveText, &whyNot)) return std::nullopt;
    const auto game = parseFlatJsonObject(record.GameManagerData, &whyNot);
    const FlatJsonValue* played = game ? game->find("statTimePlayed") : nullptr;
    return played && played->kind == FlatJsonValue::Kind::Integer ? played->integer : 0;
}

void DataManager::loadFromBackend(const std::string& playFabId) {
    BackendClient* client = BackendClient::Instance;
    if (!client) {
        Log::error("failed load (server)");
        Log::error("no backend client");
        failedBackendLoad();
        return;
    }
    GetUserDataRequest request;
    request.PlayFabId = playFabId;
    client->GetUserData(
        request,
        [](const GetUserDataResult& result) {
            if (!Instance) return;
            Log::info("loaded data (server)");
            Instance->playNewerCopy(userDataIn(result));
        },
        [](const BackendError& error) {
            Log::error("failed load (server)");
            Log::error(error.report());
            if (!Instance) return;
            if (!error.unreachable()) return Instance->failedBackendLoad();
            // Logged in but unread: the next save logs in again, and that login reads it.
            if (LoginManager* login = LoginManager::Instance) login->isConnectedPlayfab = false;
            Instance->playDeviceCopyWithoutServer();
        });
}

void DataManager::playNewerCopy(const std::string& serverText) {
    PreferencesStore* store = PreferencesStore::Instance;
    const std::string deviceText = store ? store->getString(deviceCopyKey_) : std::string();
    const auto server = timePlayedIn(serverText);
    const auto device = timePlayedIn(deviceText);
    serverCopy_ = ServerCopy::Behind;
    if (!server && !device) {
        // A portal account without a save, in a browser where its player played as a guest:
        // logging in keeps the guest's progress (the guest's own copy stays as it was).
        const std::string guestText = store ? store->getString(portalCopyKey(LoginManager::guestUserId)) : std::string();
        if (timePlayedIn(guestText)) {
            Log::info("the portal account has no save yet: it takes this browser's guest progress");
            applyLoadedText(guestText, SaveSource::DeviceStore);
            return;
        }
    }
    // Equal copies are the usual case: the last save reached both.
    if (device && (!server || *device > *server)) {
        Log::info("the device copy has more time played (" + std::to_string(*device) + "s) than the server's (" +
                  (server ? std::to_string(*server) + "s" : std::string("none")) +
                  "): playing from it, and the next save brings it to the server");
        applyLoadedText(deviceText, SaveSource::DeviceStore);
        return;
    }
    applyLoadedText(serverText, SaveSource::Backend);
}

void DataManager::playDeviceCopyWithoutServer() {
    PreferencesStore* store = PreferencesStore::Instance;
    const std::string text = store ? store->getString(deviceCopyKey_) : std::string();
    // Without a readable copy there is nothing to play that a later save could not overwrite
    // the backend's progress with.
    if (!timePlayedIn(text)) return failedBackendLoad();
    Log::info("loaded data (local)");
    Log::info("the server cannot be reached: playing from the device copy");
    serverCopy_ = ServerCopy::Unchecked;
    saveSourceMessage = playingDeviceCopyNotice;
    applyLoadedText(text, SaveSource::DeviceStore);
}

void DataManager::checkServerCopy() {
    if (serverCopy_ == ServerCopy::Ahead) return;  // stays so until the next start compares again
    serverCopy_ = ServerCopy::Unchecked;
    BackendClient* client = BackendClient::Instance;
    const LoginManager* login = LoginManager::Instance;
    if (!client || !login) return;
    GetUserDataRequest request;
    request.PlayFabId = login->playFabID;
    client->GetUserData(
        request,
        [](const GetUserDataResult& result) {
            if (Instance) Instance->compareWithServerCopy(userDataIn(result));
        },
        [](const BackendError& error) {
            Log::error("failed load (server)");
            Log::error(error.report());
            // Unread, it stays unwritten: the next save logs in again and reads it then.
            if (LoginManager* current = LoginManager::Instance) current->isConnectedPlayfab = false;
        });
}

void DataManager::compareWithServerCopy(const std::string& serverText) {
    const auto server = timePlayedIn(serverText);
    const int64_t inPlay = GameManager::Instance ? GameManager::Instance->statTimePlayed : 0;
    if (server && *server > inPlay) {
        Log::error("the server's copy has more time played (" + std::to_string(*server) +
                   "s) than the game in play (" + std::to_string(inPlay) + "s): it is not written over");
        serverCopy_ = ServerCopy::Ahead;
        saveSourceMessage = serverCopyAheadNotice;
        return;
    }
    Log::info("the server's copy is not ahead of the game in play: saving to it again");
    serverCopy_ = ServerCopy::Behind;
    saveData(true);
}

void DataManager::failedBackendLoad() {
    loadUnderWay_ = false;  // a later login may try again
    if (LoginManager* login = LoginManager::Instance) show(login->playfabPanel, true);
}

void DataManager::applyLoadedText(const std::string& text, SaveSource source) {
    if (!text.empty()) {
        std::string whyNot;
        if (!loadSaveText(text, &whyNot)) setAsideUnreadableSave(text, whyNot, source);
    }
    loadScene();
}

bool DataManager::loadSaveText(std::string_view text, std::string* whyNot) {
    DecodedSaveText decoded = decodeSaveText(text);
    if (!decoded.ok()) {
        *whyNot = describe(decoded.error);
        return false;
    }
    // Read into a copy: only a record that passes every check replaces this one.
    constexpr int kNoStep = INT_MIN;
    DataManager candidate;
    for (const auto& field : persistentFields())
        std::visit([&](auto member) { candidate.*member = this->*member; }, field.member);
    candidate.onTutNum = kNoStep;
    if (!candidate.loadRecordJson(decoded.json)) {
        *whyNot = "the save data is not a readable save record";
        return false;
    }
    if (candidate.onTutNum == kNoStep) {
        // The mark is also a step a record can hold: only a record without the key is refused.
        std::string ignored;
        const auto object = parseFlatJsonObject(decoded.json, &ignored);
        if (!object || !object->find("onTutNum")) {
            *whyNot = "the save data is not a save record: it has no onTutNum";
            return false;
        }
    }
    // A damaged inner record would come back as a new game state on a finished tutorial, and the
    // next save would overwrite the player's progress with it.
    std::string error;
    for (const auto& field : persistentFields()) {
        const auto* inner = std::get_if<std::string DataManager::*>(&field.member);
        if (inner && !(candidate.**inner).empty() && !parseFlatJsonObject(candidate.**inner, &error)) {
            *whyNot = std::string(field.name) + " is not a JSON object (" + error + ")";
            return false;
        }
    }
    for (const auto& field : persistentFields())
        std::visit([&](auto member) { std::swap(this->*member, candidate.*member); }, field.member);
    return true;
}

void DataManager::setAsideUnreadableSave(const std::string& text, const std::string& why, SaveSource source) {
    Log::error("could not read the save: " + why);
    PreferencesStore* store = PreferencesStore::Instance;
    auto kept = store ? store->keepAside(userDataKey, text) : std::nullopt;
    unreadableSaveMessage = "存档已损坏，无法读取，游戏将以新玩家开始。";
    if (kept) {
        Log::error("the unreadable save is kept as " + kept->string() + "; starting as a new player");
        unreadableSaveMessage += "\n原存档已保留为 " + kept->filename().string();
        // Its copy is safe; the store no longer offers it, so the next start does not stumble again.
        if (source == SaveSource::DeviceStore) {
            store->deleteKey(deviceCopyKey_);
            store->save();
        }
    } else {
        Log::error("starting as a new player; the unreadable save stays in the store until the next save");
    }
}

void DataManager::loadScene() {
    setLoadingBar(0.25f, "正在加载游戏 ...");
    sceneToLoad_ = onTutNum != 0 ? "GameScene" : "IntroScene";
    sceneLoad_.reset();
    loadRequestedFrame_ = gameObject ? scene().frameCount() : 0;
}

void DataManager::stepSceneLoad() {
    if (!sceneLoad_) {
        if (scene().frameCount() <= loadRequestedFrame_) return;  // wait one frame first
        if (!SceneManager::Instance) {
            Log::error("no scene manager: cannot load " + sceneToLoad_);
            sceneToLoad_.clear();
            return;
        }
        sceneLoad_ = SceneManager::Instance->loadSceneAsync(sceneToLoad_);
        sceneLoad_->allowSceneActivation = false;
        sceneToLoad_.clear();
    }
    if (sceneLoad_->isDone) {
        sceneLoad_.reset();
        return;
    }
    setLoadingBar(0.25f + 0.75f * std::min(1.0f, sceneLoad_->progress / 0.9f));
    if (sceneLoad_->progress == 0.9f) {
        // Everything is loaded and waits for activation.
        setLoadingBar(1.0f, "开始载入 ...");
        sceneLoad_->allowSceneActivation = true;
    }
}

}  // namespace hr
