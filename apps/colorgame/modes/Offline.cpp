#include "apps/colorgame/modes/Offline.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/colorgame/host/AdBreakNetwork.h"
#include "apps/colorgame/host/AppHost.h"
#include "apps/colorgame/script/AdCommands.h"
#include "apps/colorgame/script/ScriptRunner.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ViewTemplate.h"
#include "engine/video/VideoBackend.h"
#include "game/account/bind/BindWechat.h"
#include "game/catalogue/UiMainDataMgr.h"
#include "game/coloring/PictureLoader.h"
#include "game/coloring/scene/CSaveImage.h"
#include "game/coloring/scene/InputRoot.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/economy/ads/ZelmorAdListener.h"
#include "game/economy/daily/Daily.h"
#include "game/economy/dividends/DailyDividends.h"
#include "game/economy/dividends/DailyDividendsPanel.h"
#include "game/economy/piggy/PiggyBank.h"
#include "game/economy/redpacket/RedPacketHooks.h"
#include "game/economy/taskpanel/TaskPanel.h"
#include "game/economy/taskpanel/Tasks.h"
#include "game/economy/tasks/TaskPanelDataMgr.h"
#include "game/economy/wallet/Wallet.h"
#include "game/economy/withdraw/WeChatVerificationPanel.h"
#include "game/economy/withdraw/WithdrawPanels.h"
#include "game/economy/withdraw/WithdrawalRecordPanel.h"
#include "game/framework/config/DeploymentSettings.h"
#include "game/framework/config/EnumName.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Format.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/net/WithdrawDataMgr.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/persistence/StoreBackend.h"
#include "game/screens/guide/GuideClips.h"
#include "game/screens/guide/GuidePanel.h"
#include "game/screens/hud/RewardHud.h"
#include "game/screens/main/CategoryChips.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/PaintRootAdapter.h"
#include "game/screens/main/PicShowPanel.h"
#include "game/screens/main/ReplayExport.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/screens/mine/Mine.h"
#include "game/screens/mine/MinePanel.h"
#include "game/screens/settings/Settings.h"
#include "game/ui/PanelViewLoader.h"
#include "game/ui/UIManager.h"
#include "platform/fakehttp/FakeHttpClient.h"
#include "platform/ffmpeg/FfmpegVideoCodec.h"
#include "platform/ffmpeg/FfmpegVideoEncoder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "platform/image/ImageCodecs.h"
#include "platform/posix/PosixFiles.h"
#include "platform/sdl/SdlHostBridge.h"

namespace offline {

namespace {

namespace fs = std::filesystem;

// Addresses of the sample pictures; the files are put in the picture cache under these names,
// so the loader finds them there and never goes to the network.
const char* const kBaseUrl = "http://offline.invalid/catalogue/";

// The business package list the coloring resource service would send, made from the manifest:
// one package per picture so that each keeps its own rarity.
std::string PackageListFromManifest(const fs::path& catalogueDir) {
    std::ifstream in(catalogueDir / "manifest.json");
    if (!in) {
        throw std::runtime_error("no manifest in " + catalogueDir.string());
    }
    const nlohmann::json manifest = nlohmann::json::parse(in);
    nlohmann::json packages = nlohmann::json::array();
    for (const nlohmann::json& p : manifest.at("pictures")) {
        auto url = [&](const char* key) { return kBaseUrl + p.at(key).get<std::string>(); };
        nlohmann::json snapshot = {{"updateTime", "2026-01-01 00:00:00"},
                                   {"deleted", 0},
                                   {"code", p.at("code")},
                                   {"cId", p.at("cId")},
                                   {"colorCount", p.value("colorCount", 0)},
                                   {"blockCount", p.at("blockCount")},
                                   {"jvg", url("jvg")},
                                   {"less", url("less")},
                                   {"di", url("di")},
                                   {"line", url("line")}};
        if (p.contains("category")) {
            snapshot["category"] = p["category"];
        }
        packages.push_back(
            {{"deleted", 0},
             {"status", "1"},
             {"sequence", p.value("sequence", 0)},
             {"payTypeCode", "free"},
             {"qualityGrade", p.value("qualityGrade", "normal")},
             {"resourceContents", nlohmann::json::array({{{"contentSnapshot", snapshot}}})}});
    }
    return nlohmann::json{{"data", {{"businessPackage", packages}}}, {"timestamp", "offline"}}
        .dump();
}

// Copies the sample pictures into the picture cache (once).
void FillPictureCache(const fs::path& catalogueDir) {
    for (const auto& entry : fs::directory_iterator(catalogueDir / "pictures")) {
        const std::string url =
            kBaseUrl + std::string("pictures/") + entry.path().filename().string();
        const fs::path target = Tools::ReplaceFileStart(PictureLoader::CachePath(url));
        if (!fs::exists(target)) {
            fs::create_directories(target.parent_path());
            fs::copy_file(entry.path(), target);
        }
    }
}

// The game in the current World: services, the picture scene and the main panel.
struct Game {
    platform::StdImageCodec codec;
    // The guide's clips from the repository's folder, at the address the settings give them.
    platform::FakeHttpClient guideClips;
    engine::Camera* camera = nullptr;
    InputRoot* input = nullptr;
    UiMainPanel* panel = nullptr;

    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game() { GuideClips::InstallHttpClient(nullptr); }

    void Start() {
        StoreBackend::InstallFiles(std::make_unique<platform::PosixFiles>());
        engine::AssetStore::Current().SetImageCodec(&codec);
        PictureLoader::Install(nullptr, &codec);
        CSaveImage::SetCodec(&codec);
        PanelViewLoader::LoadPalette();
        // For the whole process: a clip's worker may still be opening it when the game ends.
        static const platform::FfmpegVideoCodec video;
        engine::video::VideoBackend::Current().codec = &video;
        static const platform::FfmpegVideoEncoder videoEncoder;
        ReplayExport::SetEncoder(&videoEncoder);
        guideClips.ServeFolder(DeploymentSettings::Current().guideVideoUrl + "/",
                               (fs::path(engine::ui::AssetsDirectory()) / "guide").string() + "/");
        GuideClips::InstallHttpClient(&guideClips);
        GameScreenSeams::Current().OpenGuidePanel = [] { OpenGuidePanel(); };

        const fs::path catalogueDir = fs::path(engine::ui::AssetsDirectory()) / "catalogue";
        FillPictureCache(catalogueDir);
        PlayerDataMgr::Instance().OnInitData();
        TaskPanelDataMgr::Instance().OnInitData();
        UiMainDataMgr::Instance().OnInit(PackageListFromManifest(catalogueDir), "");

        engine::Node* camNode = engine::Node::Create("mainCamera");
        camNode->SetLocalPosition({0, 0, -12});
        camera = camNode->AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color{1.0f, 0.965f, 0.898f, 1};
        PaintRoot* paint = engine::Node::Create("PaintRoot")->AddComponent<PaintRoot>();
        paint->SetCamera(camera);
        PaintRootPort::Install(std::make_unique<PaintRootAdapter>(&codec));
        input = engine::Node::Create("InputRoot")->AddComponent<InputRoot>();
        input->paintRoot = paint;
        input->InitInputRoot();
        // A touch on a widget belongs to the widget, not to the picture.
        input->tapClaimed =
            engine::Delegate<bool(engine::Vector2)>::Keyed(this, [](engine::Vector2 p) {
                return engine::ui::EventSystem::Current().Raycast(p) != nullptr;
            });
        // The HUD over the main panel, as the boot attaches it in a full run.
        AttachRewardHudHooks();
        panel = UIManager::Instance()->OpenPanel<UiMainPanel>();
    }
};

// Commands besides wait, tap and screenshot: taps N | back | find | open N (catalogue cell N,
// from 1) | chip N (the catalogue's category chip N: 0 is "全部", then the categories shown) |
// viewer continue|close|delete|download|video | packet KIND TITLE | amount YUAN |
// wallet YUAN COINS |
// history TOTAL (the withdrawal history, answered with its first page of TOTAL withdrawals) |
// captcha PROG (the slider check with its hole at PROG) | slide VALUE (the check's slider held
// at VALUE, not yet let go) | bindwechat | tasks [achieve] (the task panel on its daily or
// achievement tab) | daily DAYS [signed] (the sign-in calendar after DAYS signed days) |
// piggy YESTERDAY TODAY (the piggy bank over those frozen coins) |
// works [finished|unfinished|close] (my works, opened over the picture being painted, which its
// close resumes; then the tab shown, or the close button) | dividends LEVEL [ROW...] (the daily
// dividends at that user level, the rows listed claimed today and sorted to the end) |
// settings [NICKNAME [ID]] (the settings panel over that profile; without one, a guest's) |
// guide (the main panel's guide button) | guide next (the guide's next button) | burst (the
// HUD's packet burst flying to the balance) | tint on|off (the tinted labels switch, as its
// settings button flips it) | aid on|off (the colour-blind aid's switch, likewise)
void AddCommands(colorgame::ScriptRunner& script, Game& game) {
    script.Add("tint", [](std::istringstream& words) {
        std::string state;
        words >> state;
        PlayerDataMgr::Instance().OnChangeTintLabelState(state != "off");
        return true;
    });
    script.Add("aid", [](std::istringstream& words) {
        std::string state;
        words >> state;
        PlayerDataMgr::Instance().OnChangePatternAidState(state != "off");
        return true;
    });
    script.Add("burst", [](std::istringstream&) {
        EventManager::OnShowPacketEffect().BroadCastEvent();
        return true;
    });
    script.Add("daily", [&script](std::istringstream& words) {
        int days = 0;
        std::string signedToday;
        words >> days >> signedToday;
        PlayerDataMgr& player = PlayerDataMgr::Instance();
        player.m_UserGameContentTwo.checkinDays = days;
        player.m_UserGameContentThree.todayCheckIn = signedToday == "signed" ? 1 : 0;
        OpenDailyPanel("manual");
        script.Wait(0.1);
        return true;
    });
    script.Add("piggy", [&script](std::istringstream& words) {
        UserAccountInfo account = PlayerDataMgr::Instance().m_UserAccountInfoData.GetAccountInfo();
        words >> account.coinFreezeYesterday >> account.coinFreezeToday;
        PlayerDataMgr::Instance().m_UserAccountInfoData.OnChangeUserAccount(account);
        OpenPiggyBankPanel("manual");
        script.Wait(0.1);
        return true;
    });
    script.Add("tasks", [&script](std::istringstream& words) {
        std::string tab;
        words >> tab;
        OpenTaskPanel();
        script.Wait(0.1);
        if (tab == "achieve") {
            if (TaskPanel* panel = UIManager::Instance()->GetPanel<TaskPanel>()) {
                panel->ShowAchievementPanel();
            }
        }
        return true;
    });
    script.Add("works", [&script](std::istringstream& words) {
        std::string what;
        words >> what;
        MinePanel* works = UIManager::Instance()->GetPanel<MinePanel>();
        if (what.empty() || !works || !works->shown()) {
            // As the reward HUD opens it: the open picture's snapshot taken first.
            PaintRoot* paint = PaintRoot::Instance();
            MainItemData* current = paint->CurItemData;
            if (current) {
                paint->SaveCamera();
            }
            OpenMinePanel(current);
            script.Wait(0.1);
            works = UIManager::Instance()->GetPanel<MinePanel>();
        }
        if (what == "unfinished") {
            works->OnUnFinishedBtnClick();
        } else if (what == "finished") {
            works->OnFinishBtnClick();
        } else if (what == "close") {
            works->OnCloseBtnClick();
        }
        script.Wait(0.1);
        return true;
    });
    script.Add("settings", [&script](std::istringstream& words) {
        UserInfoRecords info;
        words >> info.nickname >> info.invitationCode;
        PlayerDataMgr::Instance().m_UserInfoRecords.OnChangeUserInfoRecords(info);
        OpenSettingPanel();
        script.Wait(0.5);  // the knobs end their slides
        return true;
    });
    script.Add("guide", [&script, &game](std::istringstream& words) {
        std::string what;
        words >> what;
        if (what.empty()) {
            game.panel->OnGuideBtnClick();
            script.Wait(0.1);
            return true;
        }
        GuidePanel* guide = UIManager::Instance()->GetPanel<GuidePanel>();
        if (what != "next" || !guide || !guide->Ctrl() ||
            !guide->Ctrl()->ContinueBtn->node()->activeInHierarchy()) {
            std::fprintf(stderr,
                         "colorgame: guide [next], and next only on an open guide "
                         "before its last page\n");
            return false;
        }
        PointerEventData tap;
        guide->OnContinueBtn(tap);
        return true;
    });
    script.Add("history", [&script](std::istringstream& words) {
        int total = 0;
        words >> total;
        OpenWithdrawalRecordPanel();
        script.Wait(0.1);
        Withdrawals page;
        page.size = WithdrawalRecordPanel::PageSize;
        page.total = total;
        page.pages = (total + page.size - 1) / page.size;
        page.current = 1;
        for (int i = 0; i < total && i < page.size; ++i) {
            Record r;
            r.cashAmount = i % 3 == 0 ? 0.3 : (i % 3 == 1 ? 1.0 : 12.5);
            r.dateTimes = Format("2026-12-{0:D2} 1{1}:{2:D2}:00", 25 - i % 20, i % 10, i % 60);
            r.transferFlag = i % 4 == 0 ? "0" : "1";
            page.records.push_back(r);
        }
        EventManager::OnGetWithdrawals().BroadCastEvent(page);
        script.Wait(0.1);
        return true;
    });
    script.Add("captcha", [&script](std::istringstream& words) {
        float prog = 0.5f;
        words >> prog;
        OpenWeChatVerificationPanel(prog);
        script.Wait(0.1);
        return true;
    });
    script.Add("slide", [](std::istringstream& words) {
        float value = 0;
        words >> value;
        WeChatVerificationPanel* check = UIManager::Instance()->GetPanel<WeChatVerificationPanel>();
        if (!check || !check->shown()) {
            std::fprintf(stderr, "colorgame: the slider check is not open\n");
            return false;
        }
        check->Ctrl()->Slider->SetValue(value);
        return true;
    });
    script.Add("dividends", [&script](std::istringstream& words) {
        TaskPanelDataMgr& tasks = TaskPanelDataMgr::Instance();
        if (tasks.dailyDividendsConfig().empty()) {
            tasks.OnInitData();
        }
        words >> PlayerDataMgr::Instance().CurLevel();
        int row = 0;
        while (words >> row) {
            tasks.OnChangeDailyDividenTaskState(row);
        }
        OpenDailyDividendsPanel();
        script.Wait(0.1);
        if (auto* panel = UIManager::Instance()->GetPanel<DailyDividendsPanel>()) {
            panel->RefreshSort();
        }
        return true;
    });
    script.Add("bindwechat", [&script](std::istringstream&) {
        OpenBindWechatPanel();
        script.Wait(0.1);
        return true;
    });
    script.Add("taps", [&script](std::istringstream& words) {
        int count = 1;
        words >> count;
        for (int i = 0; i < count; ++i) {
            script.Tap(script.tapCentre());
        }
        return true;
    });
    script.Add("back", [&script](std::istringstream&) {
        EventManager::OnBackMainPanel().BroadCastEvent();
        script.Wait(0.1);
        return true;
    });
    script.Add("chip", [&script, &game](std::istringstream& words) {
        int n = 0;
        words >> n;
        CategoryChips* row =
            game.panel && game.panel->m_Ctrl ? game.panel->m_Ctrl->ChipRow : nullptr;
        if (!row || n < 0 || n >= row->chipCount()) {
            std::fprintf(stderr, "colorgame: chip N, N from 0 to %d\n",
                         row ? row->chipCount() - 1 : -1);
            return false;
        }
        row->OnChipClick(n);
        script.Wait(0.1);
        return true;
    });
    script.Add("find", [&game](std::istringstream&) {
        game.panel->OnFindBtnClick();
        return true;
    });
    script.Add("open", [&script](std::istringstream& words) {
        std::size_t n = 1;
        words >> n;
        const auto& all = UiMainDataMgr::Instance().AllData();
        if (n < 1 || n > all.size()) {
            return true;
        }
        // A player leaves the open picture before picking another; starting one over it would
        // draw the new scene over the old.
        if (PaintRoot::Instance()->CurItemData != nullptr) {
            EventManager::OnBackMainPanel().BroadCastEvent();
            script.Wait(0.1);
        }
        EventManager::OnGmameStart().BroadCastEvent(all[n - 1].get());
        return true;
    });
    // The red-packet panel as a trigger opens it, and an amount as the server announces it.
    script.Add("packet", [&script](std::istringstream& words) {
        std::string kind;
        std::string title;
        words >> kind >> title;
        const auto type = EnumParse<GlobalEnum::AdsType>(kind);
        if (!type) {
            std::fprintf(stderr, "colorgame: no packet kind '%s'\n", kind.c_str());
            return false;
        }
        OpenRedPacket(*type, title);
        script.Wait(0.1);
        return true;
    });
    script.Add("amount", [](std::istringstream& words) {
        float yuan = 0;
        words >> yuan;
        EventManager::OnGetRedPacketNum().BroadCastEvent(yuan);
        return true;
    });
    // The wallet over a balance and a coin total, with three sample options when the server
    // gave none.
    script.Add("wallet", [&script](std::istringstream& words) {
        UserAccountInfo account;
        words >> account.cashWithdrawAvailable >> account.coinTotal;
        PlayerDataMgr::Instance().m_UserAccountInfoData.OnChangeUserAccount(account);
        platform::Prefs& prefs = StoreBackend::Prefs();
        if (prefs.GetFloat("ActualMultiplier", 0.0f) == 0.0f) {
            prefs.SetFloat("ActualMultiplier", 100.0f);
        }
        if (WithdrawDataMgr::Instance().WithdrawList().empty()) {
            WithdrawDataMgr::Instance().OnInitData(
                R"([{"withdrawCode":"w1","withdrawAmount":0.3,"dayLimit":1},)"
                R"({"withdrawCode":"w2","withdrawAmount":1,"dayLimit":1},)"
                R"({"withdrawCode":"w3","withdrawAmount":5,"lifeLimit":1}])");
        }
        OpenMyPursePanel();
        script.Wait(0.1);
        return true;
    });
    script.Add("viewer", [](std::istringstream& words) {
        std::string button;
        words >> button;
        PicShowPanel* viewer = UIManager::Instance()->GetPanel<PicShowPanel>();
        if (!viewer || !viewer->isOpen()) {
            std::fprintf(stderr, "colorgame: the viewer is not open\n");
            return false;
        }
        if (button == "continue") {
            viewer->OnContinueBtnClick();
        } else if (button == "close") {
            viewer->OnCloseBtnClick();
        } else if (button == "delete") {
            viewer->OnDeleteBtnClick();
        } else if (button == "download") {
            viewer->OnDownloadBtnClick();
        } else if (button == "video") {
            viewer->OnVideoBtnClick();
        }
        return true;
    });
}

// A scripted run starts from a fresh install every time, so it always tells the same story:
// in a folder of its own under $COLORGAME_DATA_DIR when that is set (never that folder itself,
// which may hold a player's saves), else under the temporary folder. Removed at the end.
class FreshDataFolder {
public:
    FreshDataFolder() {
        const char* root = std::getenv("COLORGAME_DATA_DIR");
        m_path = (root && *root ? fs::path(root) : fs::temp_directory_path()) /
                 ("colorgame-offline-" + std::to_string(::getpid()));
        fs::remove_all(m_path);
        engine::AppPaths::Current().dataDirectory = m_path.string();
    }
    ~FreshDataFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    FreshDataFolder(const FreshDataFolder&) = delete;
    FreshDataFolder& operator=(const FreshDataFolder&) = delete;

private:
    fs::path m_path;
};

void Say(const std::string& text) {
    std::printf("colorgame: %s\n", text.c_str());
    std::fflush(stdout);
}

// The script on either host over a fresh install; the exit code. The window saves at the end
// as its unscripted run does.
int RunScript(colorgame::AppHost& host, const std::string& text) {
    const FreshDataFolder data;
    int status = 0;
    try {
        Game game;
        game.Start();
        host.RunFor(1.5);  // the first picture loads and builds
        colorgame::ScriptRunner::Options scriptOptions;
        scriptOptions.tapHeightShare = 0.45f;
        scriptOptions.afterTap = 0.4;
        scriptOptions.opaqueScreenshots = true;
        colorgame::ScriptRunner script(host, scriptOptions);
        AddCommands(script, game);
        // No server here: a video watched to the end fails for want of an impression.
        platform::ScriptedAdNetwork ads(host.platform().clock(), nullptr);
        const AdNetworkInstall adInstall(ads);
        colorgame::AddAdCommands(script, ads);
        status = script.Run(text);
        if (!host.headless()) {
            UiMainDataMgr::Instance().SaveMainData();
        }
        PaintRoot::Instance()->Clear();
        if (host.headless()) {
            host.headlessHost().RunFrames(1);
        } else {
            host.Frame();
            Say("saved; goodbye");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "colorgame: %s\n", error.what());
        status = 1;
    }
    return status;
}

int RunHeadless(const Options& options) {
    colorgame::AppHost::Options hostOptions;
    hostOptions.headless = true;
    hostOptions.width = 1440;
    hostOptions.height = 2560;
    colorgame::AppHost host(hostOptions);
    return RunScript(host, options.script);
}

// A rewarded video, the main screen's banner and a native ad in the play screen's place (its
// bottom left corner at (270, 30) from the screen's bottom left).
void ShowAds(colorgame::AdBreakNetwork& ads, platform::Device& device) {
    constexpr int kNativeWidth = 300;
    constexpr int kNativeHeight = 100;
    ads.ShowBanner();
    ads.LoadNative(kNativeWidth, kNativeHeight);
    ads.ShowNative(270, device.screenHeight() - 30 - kNativeHeight, kNativeWidth, kNativeHeight);
    ads.ShowRewarded(static_cast<int>(GlobalEnum::AdsType::PassLevel));
}

int RunWindow(const Options& options) {
    // A script runs unattended: the host's dialogs (an SDL message box waits for a click) are
    // left unanswered, as on the headless host.
    platform::SdlHostBridge unattended([] { return platform::WechatAnswer::Silent; },
                                       [](const std::string&) {});
    colorgame::AppHost::Options hostOptions;
    if (!options.script.empty()) {
        hostOptions.bridge = &unattended;
    }
    colorgame::AppHost host(hostOptions);
    if (!options.script.empty()) {
        return RunScript(host, options.script);
    }
    // The steps go to stdout, the game's log to its file only.
    GameLog::Current().echoToStdout = false;
    Say("offline: the log is " + engine::AppPaths::Current().dataDirectory + "/game.log");
    Game game;
    game.Start();
    Say("offline: the game screen over " +
        std::to_string(UiMainDataMgr::Instance().AllData().size()) + " sample pictures");
    colorgame::AdBreakNetwork ads(nullptr);
    const AdNetworkInstall adInstall(ads);
    int frame = 0;
    host.Run(options.frames, [&] {
        ++frame;
        if (frame == options.adBreakAt) {
            ShowAds(ads, host.platform().device());
        }
        if (frame == options.frames && !options.lastFrame.empty() &&
            host.WriteScreen(options.lastFrame, true)) {
            Say("offline: wrote " + options.lastFrame);
        }
    });
    UiMainDataMgr::Instance().SaveMainData();
    PaintRoot::Instance()->Clear();
    Say("saved; goodbye");
    return 0;
}

}  // namespace

int Run(const Options& options) {
    return options.headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace offline
