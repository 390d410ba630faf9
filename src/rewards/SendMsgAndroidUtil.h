#pragma once
// Reports the player's actions and scene changes to the hosting application as short texts, and
// asks it for reward videos. Without a host (the desktop) nothing is sent.

#include <functional>
#include <map>
#include <string>

namespace hr {

class SendMsgAndroidUtil {
public:
    static constexpr const char* JavaClassStr = "com.android.boot.faker.AndroidHelper";
    static constexpr const char* methodNameStr = "invoke";

    static void ClickOpenSettingBtn(bool isOpen) { send(isOpen ? "OpenSetting" : "CloseSetting"); }
    static void ClickStartGameBtn() { send("StartGame"); }
    static void ClickPauseBtn(bool isPause) { send(isPause ? "PauseGame" : "ContinueGame"); }
    static void ClickContinueGameBtn() { send("ContinueGame"); }
    static void ClickQuitCurrentGameBtn() { send("QuitCurrentGame"); }
    static void GameOver() { send("GameOver"); }
    static void ClickRestartGameBtn() { send("RestartGame"); }
    static void ClickExitGameBtn() { send("ExitGame"); }
    static void ClickReturnBtn() { send("ReturnBtn"); }
    static void ClickHomeBtn() { send("HomeBtn"); }
    static void ClickBgMusicBtn(bool isOpen) { send(isOpen ? "OpenBgMusic" : "CloseBgMusic"); }
    static void ClickAudioBtn(bool isOpen) { send(isOpen ? "OpenAudio" : "CloseAudio"); }
    static void ClickVibrateBtn(bool isOpen) { send(isOpen ? "OpenVibrate" : "CloseVibrate"); }
    static void ClickRankBtn(bool isOpen) { send(isOpen ? "OpenRank" : "CloseRank"); }
    static void ClickOpenSkinBtn(bool isOpen) { send(isOpen ? "OpenSelectSkin" : "CloseSelectSkin"); }
    static void ClickSelectBtn(const std::string& btnName) { send("Click" + btnName); }
    static void ClickConfirmBtn() { send("ConfirmBtn"); }
    static void ClickCancleBtn() { send("CancleBtn"); }
    static void ClickBuyBtn() { send("BuyBtn"); }
    static void ClickStoreBtn() { send("StoreBtn"); }
    static void ClickSkillUpBtn(const std::string& skillName) { send("SkillUp" + skillName); }
    static void ClickUseSkillBtn() { send("UseSkillBtn"); }
    static void ClickOpenUIBtn(const std::string& uiName, bool isOpen) { send((isOpen ? "Open" : "Close") + uiName); }
    static void LoadScene(const std::string& scenceName) { send("Load" + scenceName); }
    // Asks the host for a reward video; `act` runs when the host reports it watched.
    static void ClickWatchAdBtn(const std::string& adType, std::function<void()> act);

    // The rewards waiting for a host's confirmation, by key ("Reward" + ad type).
    static std::map<std::string, std::function<void()>>& actDict();

private:
    static void send(const std::string& message);
};

}  // namespace hr
