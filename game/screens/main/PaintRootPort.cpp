#include "game/screens/main/PaintRootPort.h"

#include "engine/core/World.h"
#include "game/framework/utils/Tools.h"

namespace {

// Stands in until the coloring scene installs itself: says what was asked and does nothing.
class NotConnectedPaintRoot : public PaintRootPort {
public:
    void StartNewGame(MainItemData*) override { Say("StartNewGame"); }
    void Clear() override { Say("Clear"); }
    void SaveCamera() override { Say("SaveCamera"); }
    bool hint(int) override {
        Say("hint");
        return false;
    }
    void PaintAuto() override { Say("PaintAuto"); }
    void ScaleIngCenter() override { Say("ScaleIngCenter"); }
    void showGroup(int) override { Say("showGroup"); }
    // Answers empty, which leaves the palette without entries.
    std::vector<PaletteGroup> paintGroup() const override { return {}; }
    MainItemData* CurrentItem() const override { return nullptr; }
    void BuildShowScene(MainItemData*, engine::Delegate<void(bool)> done) override {
        Say("BuildShowScene");
        if (done) {
            // Answers at once, so that a caller waiting for the load is not left hanging.
            done(false);
        }
    }
    void svgMeshReset() override {}
    bool ShowBlockPainted(int) override { return false; }
    void SetShowDrawClasses(bool) override {}
    std::shared_ptr<engine::Texture> ShowSnapshot() const override { return nullptr; }
    std::shared_ptr<engine::TextureBase> SnapshotTarget() const override { return nullptr; }
    std::vector<std::uint8_t> EncodePng(const engine::Texture&) const override { return {}; }

private:
    static void Say(const char* what) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     std::string("coloring scene not connected: ") + what);
    }
};

// The slot owns both ports, so a reference from Current() lives no longer than the World's slot.
struct PortSlot {
    std::unique_ptr<PaintRootPort> installed;
    NotConnectedPaintRoot fallback;
};

}  // namespace

std::shared_ptr<engine::Texture> PaintRootPort::RenderShowFrame(
    const std::shared_ptr<engine::RenderTexture>&) {
    return nullptr;
}

PaintRootPort& PaintRootPort::Current() {
    // Looked up on each call. Fetch the port again rather than keeping the reference, since a
    // later Install destroys the port it replaces.
    PortSlot& slot = engine::World::Current().Service<PortSlot>();
    if (slot.installed) {
        return *slot.installed;
    }
    return slot.fallback;
}

void PaintRootPort::Install(std::unique_ptr<PaintRootPort> port) {
    engine::World::Current().Service<PortSlot>().installed = std::move(port);
}

bool PaintRootPort::IsInstalled() {
    return engine::World::Current().Service<PortSlot>().installed != nullptr;
}
