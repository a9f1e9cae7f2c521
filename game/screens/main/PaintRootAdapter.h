#pragma once
// The game screen's view of the coloring scene, served by PaintRoot: what the scene does not do
// itself here (opening the loading panel, the show-mode load, the replay's painted look) is
// done on PaintRoot's public state.

#include "engine/core/Routine.h"
#include "game/screens/main/PaintRootPort.h"
#include "platform/api/Image.h"

class PaintRoot;

class PaintRootAdapter : public PaintRootPort {
public:
    // `codec` encodes photos; it stays the caller's.
    explicit PaintRootAdapter(const platform::ImageCodec* codec = nullptr) : m_codec(codec) {}

    void StartNewGame(MainItemData* item) override;
    void Clear() override;
    void SaveCamera() override;
    bool hint(int ntype) override;
    void PaintAuto() override;
    void ScaleIngCenter() override;
    void showGroup(int groupIndex) override;
    std::vector<PaletteGroup> paintGroup() const override;
    MainItemData* CurrentItem() const override;
    void BuildShowScene(MainItemData* item, engine::Delegate<void(bool)> done) override;
    void svgMeshReset() override;
    bool ShowBlockPainted(int no) override;
    void SetShowDrawClasses(bool blocksOnly) override;
    std::shared_ptr<engine::Texture> ShowSnapshot() const override;
    std::shared_ptr<engine::TextureBase> SnapshotTarget() const override;
    std::vector<std::uint8_t> EncodePng(const engine::Texture& image) const override;
    std::shared_ptr<engine::Texture> RenderShowFrame(
        const std::shared_ptr<engine::RenderTexture>& target) override;

private:
    // The show-mode load, a routine of `paint`.
    engine::Routine LoadShowScene(PaintRoot* paint, MainItemData* item,
                                  engine::Delegate<void(bool)> done);

    const platform::ImageCodec* m_codec;
    std::shared_ptr<engine::Texture> m_showSnapshot;
};
