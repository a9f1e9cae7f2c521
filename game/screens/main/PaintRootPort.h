#pragma once
// The game screen: the main panel with its catalogue grid and palette, the picture-finished
// flow, show mode with its replay, the picture viewer and the picture loading panel.
//
// PaintRootPort is what the game screen asks of the coloring scene. The scene installs its
// implementation; until one is installed every call is a logged no-op.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "game/coloring/SvgHead.h"

struct MainItemData;

// What the palette needs to know about one colour group of the scene.
struct PaletteGroup {
    int groupId = -1;
    PictureColor color;
    int num = 0;      // blocks of the colour
    int drawnum = 0;  // of those, painted
};

class PaintRootPort {
public:
    virtual ~PaintRootPort() = default;

    // Painting (the picture is loaded behind the loading panel; the scene raises
    // OnShowSelectColor and OnCloseLoadingPanel once built).
    virtual void StartNewGame(MainItemData* item) = 0;
    // Tears the scene down (stops replays, releases the snapshot target).
    virtual void Clear() = 0;
    // Writes the snapshot if the picture changed, then centres the view.
    virtual void SaveCamera() = 0;
    virtual bool hint(int ntype) = 0;
    virtual void PaintAuto() = 0;
    virtual void ScaleIngCenter() = 0;
    virtual void showGroup(int groupIndex) = 0;
    // The colour groups of the scene, in group order (empty without a scene).
    virtual std::vector<PaletteGroup> paintGroup() const = 0;
    // The picture being painted or shown, or null.
    virtual MainItemData* CurrentItem() const = 0;

    // Show mode: loads the snapshot, the base image and the reduced picture file, and builds
    // the scene without labels over the base image, so that the replay starts from the line
    // art. `done` gets false when the snapshot or the picture file cannot be loaded.
    virtual void BuildShowScene(MainItemData* item, engine::Delegate<void(bool)> done) = 0;
    // Every block back to unpainted.
    virtual void svgMeshReset() = 0;
    // Shows block `no` painted; false when the scene has no such block.
    virtual bool ShowBlockPainted(int no) = 0;
    // The draw classes of the scene camera: only "neonBlock" after a finished picture.
    virtual void SetShowDrawClasses(bool blocksOnly) = 0;
    // The finished snapshot loaded for show mode (null before it arrives and once the scene
    // is cleared): the viewer's still image and the saved photo.
    virtual std::shared_ptr<engine::Texture> ShowSnapshot() const = 0;
    // The snapshot camera's live render target (null without a scene).
    virtual std::shared_ptr<engine::TextureBase> SnapshotTarget() const = 0;
    // An image as PNG bytes; empty when it cannot be encoded.
    virtual std::vector<std::uint8_t> EncodePng(const engine::Texture& image) const = 0;
    // The snapshot camera's view of the scene as it is now, rendered into `target` (the
    // camera's own target keeps what the viewer shows) and read back; null without a scene.
    virtual std::shared_ptr<engine::Texture> RenderShowFrame(
        const std::shared_ptr<engine::RenderTexture>& target);

    // The installed scene, or the logged no-op.
    static PaintRootPort& Current();
    static void Install(std::unique_ptr<PaintRootPort> port);
    static bool IsInstalled();
};
