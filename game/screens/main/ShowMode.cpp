/*
 * Shows a picture in the scene, loops its painting record block by block and opens the viewer over
 * it. ContinueGame asks for the scene to be built, and the callback starts the replay and passes
 * the snapshot to the viewer panel. A serial number ties each callback to its request, so only the
 * latest one counts. The replay coroutine checks the scene before each block and ends by itself
 * when another picture is shown. Saving takes the same snapshot, encodes it as PNG and hands it to
 * the pending saves.
 */
#include "game/screens/main/ShowMode.h"

#include <exception>

#include "game/catalogue/MainItemData.h"
#include "game/framework/utils/Log.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/PendingSaves.h"
#include "game/screens/main/GameScreenSeams.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/PicShowPanel.h"
#include "game/ui/UIManager.h"

ShowMode& ShowMode::Current() {
    return *Instance();
}

void ShowMode::ContinueGame(MainItemData* item, GlobalEnum::PicSence sence) {
    if (!item) {
        return;
    }
    itemData = item;
    picSence = sence;
    justShow = true;
    // If a second picture is requested while the first loads, the first callback holds 1 while
    // m_loadSerial is 2, and it is ignored.
    const int serial = ++m_loadSerial;
    PaintRootPort::Current().BuildShowScene(
        item, engine::Delegate<void(bool)>::Keyed(this, [this, serial](bool ok) {
            if (serial == m_loadSerial) {  // a later show replaced this one
                OnShowSceneBuilt(ok);
            }
        }));
}

void ShowMode::OnShowSceneBuilt(bool ok) {
    if (!ok || !itemData) {
        // A missing snapshot or picture stops here; the viewer does not open.
        Tools::Debug(GlobalEnum::DebugColor::Red, "show mode: the picture could not be loaded");
        justShow = false;
        return;
    }
    replayReady();
    PaintRootPort::Current().SetShowDrawClasses(picSence == GlobalEnum::PicSence::Game);
    auto param = std::make_shared<PicShowPanelParam>();
    param->ItemData = itemData;
    param->PicSence = picSence;
    param->CurShowTexture = PaintRootPort::Current().ShowSnapshot();
    param->CueGameItemData = nullptr;
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenPanel<PicShowPanel>(param);
    }
}

double ShowMode::ReplayInterval(std::size_t n) {
    // 30 entries take 3 seconds at 0.1, 60 also take 3 at 0.05, and 1000 take 10 at 0.01.
    if (n <= 30) {
        return 0.1;
    }
    if (n <= 60) {
        return 0.05;
    }
    return 0.01;
}

void ShowMode::replayReady() {
    PaintRootPort::Current().svgMeshReset();
    // The running replay is stopped before a new one starts; two at once would paint into the same
    // scene.
    StopAllCoroutines();
    m_replay = StartCoroutine(replay());
}

void ShowMode::StopReplay() {
    StopAllCoroutines();
    m_replay = {};
}

engine::Routine ShowMode::replay() {
    for (;;) {
        if (!itemData) {
            co_return;
        }
        // The record is copied for each round, so the loop stays valid across its waits, and
        // blocks added meanwhile show in the next round.
        const std::vector<int> record = itemData->Record();
        const double interval = ReplayInterval(record.size());
        int last = -1;
        for (int no : record) {
            PaintRootPort& paint = PaintRootPort::Current();
            if (paint.CurrentItem() != itemData) {
                co_return;  // the scene was cleared or shows another picture
            }
            if (paint.ShowBlockPainted(no)) {
                last = no;
            } else if (last >= 0) {
                paint.ShowBlockPainted(last);  // a missing block repeats the one before
            }
            co_await engine::WaitSeconds{interval};
        }
        // A picture without progress is played once and not looped.
        if (!itemData || itemData->Prog() <= 0.0f) {
            co_return;
        }
        // The full picture stays for two seconds and the reset one for a further second before the
        // next round.
        co_await engine::WaitSeconds{2.0};
        PaintRootPort::Current().svgMeshReset();
        co_await engine::WaitSeconds{1.0};
        PaintRootPort::Current().svgMeshReset();
    }
}

void ShowMode::ClearScene() {
    StopAllCoroutines();
    m_replay = {};
    justShow = false;
    // Raising the serial makes a build still under way stale, so its callback cannot open the
    // viewer over a cleared scene.
    ++m_loadSerial;
    PaintRootPort::Current().Clear();
}

void ShowMode::LoadSaveImageOK() {
    if (!itemData || itemData->State() != GlobalEnum::MainItemState::Complete) {
        return;
    }
    itemData->OnChangeHight(true);
    saveHHDPhoto(PaintRootPort::Current().ShowSnapshot(), itemData->localHhdPhoto());
    if (UIManager::Instance()) {
        GameScreenSeams::Current().ShowTextTip("保存成功");
    }
}

bool ShowMode::saveHHDPhoto(const std::shared_ptr<engine::Texture>& Txture,
                            const std::string& filename) {
    Tools::Debug(GlobalEnum::DebugColor::Normal, "saveHHDPhoto:" + filename + ",");
    std::vector<std::uint8_t> png;
    // The text follows the stage reached: no texture at all, an encoder that returned no bytes, or
    // the message of what it threw.
    std::string error = "no image";
    if (Txture) {
        try {
            png = PaintRootPort::Current().EncodePng(*Txture);
            error = "the image could not be encoded";
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (png.empty()) {
        GameLog::Current().Error("saveHHDPhoto " + filename + ": " + error);
        return false;
    }
    // A photo the disk refuses waits with the other saves and is written once there is room.
    return PendingSaves::Current().Write(filename, std::string(png.begin(), png.end()));
}
