/*
 * Queues texts for the player and shows the front one until it is dismissed. update() polls the
 * data manager, the store and the device id, and turns new trouble into texts through add(), which
 * opens the panel only when it is closed. A click drops the front text and shows the next, or
 * closes the panel. Until bindScreen() has run nothing can appear, and texts stay queued.
 */
#include "ui/DataFolderNotice.h"

#include <cerrno>

#include "core/DataManager.h"
#include "platform/Application.h"
#include "platform/store/DeviceId.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiHandlers.h"
#include "platform/ui/UiWidgets.h"

namespace hr {

namespace {
constexpr const char* kOk = "确定";
constexpr const char* kQuit = "退出";
}  // namespace

void DataFolderNotice::bindScreen(UiElement& screen, UiHandlers& handlers) {
    handlers.add("clickedNoticeOk", [this](const std::string&) { clickedNoticeOk(); });
    UiBinder binder(screen, handlers);
    noticePanel = binder.bind<UiElement>("dataFolderNoticePanel");
    noticeText = binder.bind<UiText>("dataFolderNoticeText");
    noticeOkText = binder.bind<UiText>("dataFolderNoticeOkText");
    notSavingSign = binder.bind<UiElement>("notSavingSign");
    binder.finish();
}

std::string DataFolderNotice::saveFailureReason(int error) {
    switch (error) {
        case EROFS:
            return "数据文件夹是只读的";
        case EACCES:
        case EPERM:
            return "没有写入数据文件夹的权限";
        case ENOSPC:
        case EDQUOT:
            return "磁盘已满";
        default:
            return "无法写入数据文件夹";
    }
}

void DataFolderNotice::showFolderHeldElsewhere(const std::filesystem::path& folder) {
    quitWhenRead_ = true;
    // With older texts dropped, this is the sole entry, so one click empties the queue and quits.
    waiting_.clear();
    add("另一个正在运行的游戏正在使用这个数据文件夹：\n" + folder.string() +
        "\n两个游戏同时使用会互相覆盖存档，请先关闭另一个游戏。");
}

void DataFolderNotice::add(std::string text) {
    waiting_.push_back(std::move(text));
    if (noticePanel && !noticePanel->activeSelf()) showNext();
}

void DataFolderNotice::showNext() {
    if (!noticePanel) return;
    const bool any = !waiting_.empty();
    noticePanel->setActive(any);
    if (!any) return;
    if (noticeText) noticeText->text = waiting_.front();
    // The button offers to quit only on the last text, whose dismissal ends the game.
    if (noticeOkText) noticeOkText->text = quitWhenRead_ && waiting_.size() == 1 ? kQuit : kOk;
}

void DataFolderNotice::update() {
    if (quitWhenRead_) return;  // the folder is not this game's: nothing else is going on

    if (DataManager* data = DataManager::Instance) {
        // The exchange empties the source as it is queued, so the next update does not queue it
        // again.
        if (!data->unreadableSaveMessage.empty()) add(std::exchange(data->unreadableSaveMessage, {}));
        if (!data->saveSourceMessage.empty()) add(std::exchange(data->saveSourceMessage, {}));
    }

    PreferencesStore* store = PreferencesStore::Instance;
    if (store && store->startedEmptyFromDamage() && !toldStoreDamage_) {
        toldStoreDamage_ = true;
        std::string text = "存档文件已损坏，也没有可用的备份，游戏将以新玩家开始。";
        if (!store->damagedFileKeptAs().empty())
            text += "\n损坏的文件已保留为 " + store->damagedFileKeptAs().filename().string();
        add(std::move(text));
    }

    // Only the change from saving to failing queues a text, so repeated failures add no more. Once
    // no failure is reported the flag clears, and a later one is told afresh.
    const auto failure = store ? store->lastWriteFailure() : std::nullopt;
    if (failure && !savesFailing_)
        add("进度没有保存：" + saveFailureReason(failure->error) + "。\n数据文件夹：" + store->folder().string() +
            "\n游戏会继续尝试保存，问题解决后会自动保存。");
    savesFailing_ = failure.has_value();
    if (notSavingSign) notSavingSign->setActive(savesFailing_);

    if (deviceIdIsUnkept() && !toldDeviceId_) {
        toldDeviceId_ = true;
        add("无法保存本机的登录标识，下次启动时将以新玩家身份登录服务器。\n本机上的存档不受影响。");
    }
}

void DataFolderNotice::clickedNoticeOk() {
    // A click with nothing queued must not pop, as pop_front() on an empty deque is undefined.
    if (!waiting_.empty()) waiting_.pop_front();
    if (quitWhenRead_ && waiting_.empty()) Application::quit();
    showNext();
}

}  // namespace hr
