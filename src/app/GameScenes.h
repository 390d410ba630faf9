#pragma once
// The game's three scenes and what outlives them. The start scene brings up the device store, the
// backend client, the login and save managers and the loading screen, and logs in; the save
// manager then loads the intro (a new player) or the game scene, which applies the save before
// its first frame.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/text/TextCatalog.h"

namespace hr {

class SceneManager;

struct GameStartOptions {
    std::filesystem::path dataDir;  // the device store's folder; empty: PreferencesStore::defaultFolder()
    bool offline = false;           // play without any backend
    std::string backendUrl;         // --backend URL; empty: the game's own backend on this machine
    std::optional<Language> language;  // --lang; none: the stored choice, else the system locale
};

inline constexpr const char* kStartScene = "MainScene";

// Registers "MainScene", "IntroScene" and "GameScene"; the game starts by loading kStartScene.
void registerGameScenes(SceneManager& scenes, const GameStartOptions& options);

// The application is quitting: the game state's quit hook (a forced save, then the host is told),
// then every write of the device store reaches the disk.
void quitGame();

}  // namespace hr
