#pragma once
// Show mode: a picture with progress rebuilt over its line art, its painted blocks replayed in
// the order they were painted, in a loop, under the picture viewer. The finished snapshot is
// the viewer's still image and the saved photo of a finished picture.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/framework/core/Singleton.h"

struct MainItemData;

class ShowMode : public Singleton<ShowMode> {
public:
    MainItemData* itemData = nullptr;
    GlobalEnum::PicSence picSence = GlobalEnum::PicSence::Main;
    bool justShow = false;

    static ShowMode& Current();

    // Shows a picture: loads it (its snapshot must exist), starts the replay and opens the
    // viewer.
    void ContinueGame(MainItemData* item, GlobalEnum::PicSence sence);
    // Resets the painted look and (re)starts the replay.
    void replayReady();
    bool replaying() const { return m_replay.IsRunning(); }
    // Stops the replay where it is (the scene stays); replayReady starts it again.
    void StopReplay();
    // The seconds between two replayed blocks for a record of n entries.
    static double ReplayInterval(std::size_t n);

    // Stops the replay and clears the scene.
    void ClearScene();

    // Saves the photo of a finished picture (the viewer's download button).
    void LoadSaveImageOK();
    // Writes an image as PNG to `filename`; false (after an error line) when it cannot be
    // encoded or written (then it waits in PendingSaves).
    static bool saveHHDPhoto(const std::shared_ptr<engine::Texture>& Txture,
                             const std::string& filename);

private:
    void OnShowSceneBuilt(bool ok);
    engine::Routine replay();

    engine::RoutineHandle m_replay;
    int m_loadSerial = 0;
};
