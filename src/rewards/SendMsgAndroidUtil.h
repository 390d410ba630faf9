#pragma once
// Reports the player's actions and scene changes to the hosting application as short texts, and
// asks it for reward videos. Without a host (--host none) every message is dropped.
//
// A reward video: ClickWatchAdBtn(adType, act) registers `act` under "Reward" + adType (the first
// callback registered for a key is kept for as long as the game runs, so a callback reaches the
// game through the managers' Instance pointers rather than capturing objects of one scene), marks
// the video as asked for and sends the key. The host's answer (ReciveAndroidMsgUtil) runs the
// callback once per video asked for; see docs/host-bridge.md.

#include <functional>
#include <map>
#include <set>
#include <string>

namespace hr {

class HostBridge;

class SendMsgAndroidUtil {
  public:
    static constexpr const char* JavaClassStr = "com.android.boot.faker.AndroidHelper";
    static constexpr const char* methodNameStr = "invoke";

    // The host object: the installed host, or null, and then nothing is ever sent or registered.
    static HostBridge* javaObj();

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
    static void ClickOpenUIBtn(const std::string& uiName, bool isOpen) {
        send((isOpen ? "Open" : "Close") + uiName);
    }
    static void LoadScene(const std::string& scenceName) { send("Load" + scenceName); }
    // Asks the host for a reward video; `act` runs when the host reports it watched.
    static void ClickWatchAdBtn(const std::string& adType, std::function<void()> act);

    // The reward of each reward-video key ("Reward" + ad type); entries are never removed.
    static std::map<std::string, std::function<void()>>& actDict();
    // The keys of the videos asked for and not answered yet.
    static const std::set<std::string>& pendingVideos();
    // Takes `key` off the videos asked for; false when it was not on it.
    static bool takePendingVideo(const std::string& key);
    // The videos asked for in a scene that is going away are answered by nobody.
    static void forgetPendingVideos();

  private:
    static void send(const std::string& message);
};

}  // namespace hr
