#pragma once
// What the player must know about the data folder, in whatever scene it happens: a save that
// could not be read (and where its copy was kept), a store that started empty from a damaged
// file, saves that do not reach the disk (and why), a device id that could not be kept, a
// folder that another game holds, and on the web portal a save played from the browser's copy
// or a backend copy left alone. Notices come one at a time, each until the player dismisses
// it; while saves fail, a small "not saving" sign stays up, and it goes when a save succeeds.
//
// The screen stands on a canvas of its own above every scene's screens, made with the start
// scene and kept through every scene change.

#include <deque>
#include <filesystem>
#include <string>

#include "platform/scene/Component.h"

namespace hr {

class UiElement;
class UiHandlers;
class UiText;

class DataFolderNotice : public Component {
public:
    static inline DataFolderNotice* Instance = nullptr;
    static constexpr const char* layoutFile = "datafolder.json";  // in the content's ui folder
    static constexpr int sortOrder = 100;  // above every screen of every scene

    UiElement* noticePanel = nullptr;
    UiText* noticeText = nullptr;
    UiText* noticeOkText = nullptr;
    UiElement* notSavingSign = nullptr;

    DataFolderNotice() { Instance = this; }
    ~DataFolderNotice() override {
        if (Instance == this) Instance = nullptr;
    }

    // Registers the screen's handlers and binds its elements; throws UiLoadError naming what is
    // missing.
    void bindScreen(UiElement& screen, UiHandlers& handlers);

    // Another game holds `folder`: this game says so and quits once the player has read it.
    void showFolderHeldElsewhere(const std::filesystem::path& folder);

    void update() override;
    void clickedNoticeOk();

    // Why a write failed, for the player, from the errno of the failing step.
    static std::string saveFailureReason(int error);

private:
    void add(std::string text);
    void showNext();

    std::deque<std::string> waiting_;
    bool quitWhenRead_ = false;
    bool toldStoreDamage_ = false;
    bool toldDeviceId_ = false;
    bool savesFailing_ = false;  // a failure was told, and no save has succeeded since
};

}  // namespace hr
