/*
 * Runs the game screen against a scene made of plain block records, so tests can follow painting
 * without rendering. The fixture's constructor installs the scene behind `PaintRootPort`, and
 * `OpenMain` opens the panel that drives it. `StartNewGame` builds the blocks and half a second of
 * virtual time later announces that the palette can fill. `showGroup` then sets the colour that
 * `PaintAuto` paints, and each painted block goes to the picture's record before `OnDoneColor` is
 * sent. A test makes its catalogue first, opens the panel, and advances the clock past that half
 * second before it uses the palette.
 */
#pragma once
// A game screen on the headless host: a catalogue of 25-block pictures, the panel opened
// through the panel manager, and a stand-in coloring scene that paints like the real one
// (share per tap, from the end of the selected colour's blocks) and records what it was asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/main/PaintRootPort.h"
#include "game/screens/main/UiMainPanel.h"
#include "game/ui/PanelViewLoader.h"
#include "game/ui/UIManager.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/image/ImageCodecs.h"
#include "tests/game/catalogue/CatalogueFixture.h"

class FakeScene : public PaintRootPort {
public:
    // Colour groups of the picture: 4, 4, 4, 4, 4 and 5 blocks, numbered in group order.
    std::vector<int> groupSizes = {4, 4, 4, 4, 4, 5};
    // Blocks painted by the first to the tenth tap. Five times 3 and five times 2 make 25, the
    // same as the sum of `groupSizes`, so ten taps finish a picture when a colour stays selected
    // throughout.
    std::vector<int> portions = {3, 3, 3, 3, 3, 2, 2, 2, 2, 2};

    struct Block {
        int no;
        int group;
        bool painted = false;
    };
    std::vector<Block> blocks;
    std::vector<PaletteGroup> groups;
    MainItemData* item = nullptr;
    // The selected group, or -1 for none, in which case `PaintAuto` paints nothing.
    int neonNow = -1;
    int taps = 0;

    std::vector<MainItemData*> started;
    // Virtual times, not a count, so that a test can measure the delay before the scene was
    // cleared.
    std::vector<double> clears;
    int saves = 0;
    int hints = 0;
    int autoPaints = 0;
    int centrings = 0;
    std::vector<int> shownGroups;
    std::vector<MainItemData*> showBuilds;
    bool showLoadFails = false;
    bool blocksOnly = false;
    std::vector<std::pair<int, double>> replayed;
    std::vector<double> resets;

    static double Now() { return engine::Time::Current().time; }

    // Builds at once but reports ready later, so tests can look at the panel's state in between.
    void StartNewGame(MainItemData* it) override {
        started.push_back(it);
        Build(it);
        // The scene is ready half a second later, as after the loads.
        TimeMgr::Instance()->AddTask(0.5f, false, engine::Action::Bind<&FakeScene::Ready>(this));
    }
    void Ready() {
        EventManager::OnShowSelectColor().BroadCastEvent();
        EventManager::OnCloseLoadingPanel().BroadCastEvent();
    }
    // Resets the selection and the tap count along with the blocks, so a group must be selected
    // again before painting. Tests also call it directly to restart a picture without the half
    // second of waiting.
    void Build(MainItemData* it) {
        item = it;
        taps = 0;
        neonNow = -1;
        blocks.clear();
        groups.clear();
        // Numbers run on across the groups: group 0 has blocks 0 to 3, and group 4 starts at block
        // 16.
        int no = 0;
        for (std::size_t g = 0; g < groupSizes.size(); ++g) {
            PaletteGroup group;
            group.groupId = static_cast<int>(g);
            group.color = {0.1f * static_cast<float>(g), 0.5f, 0.8f, 1.0f};
            group.num = groupSizes[g];
            for (int k = 0; k < groupSizes[g]; ++k) {
                Block b{no++, static_cast<int>(g)};
                const auto& record = it->Record();
                // Blocks already in the picture's record start out painted, which is how a
                // continued picture keeps its progress.
                b.painted = std::find(record.begin(), record.end(), b.no) != record.end();
                group.drawnum += b.painted ? 1 : 0;
                blocks.push_back(b);
            }
            groups.push_back(group);
        }
    }
    void Clear() override {
        item = nullptr;
        clears.push_back(Now());
    }
    void SaveCamera() override { ++saves; }
    bool hint(int) override {
        ++hints;
        return true;
    }
    void PaintAuto() override {
        // Counted before the check below, so a call that paints nothing shows up in the count too.
        ++autoPaints;
        if (!item || neonNow < 0) {
            return;
        }
        // Walks backwards, so group 0 is painted in the order 3, 2, 1, 0.
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
            if (it->group == neonNow && !it->painted) {
                it->painted = true;
                item->OnChangeState(it->no);
                groups[static_cast<std::size_t>(neonNow)].drawnum += 1;
                // Sent after the block, the record and `drawnum` are updated, so listeners see the
                // new state. A listener may select another group here; the return that follows
                // keeps this call to one block.
                EventManager::OnDoneColor().BroadCastEvent(neonNow, nullptr);
                return;
            }
        }
    }
    // A tap on the picture: the next share of blocks.
    void Tap() {
        // Capped at 10 to stay inside `portions`; an eleventh tap repeats the last share of 2.
        taps = std::min(taps + 1, 10);
        // Each step reads the selection anew, so one tap can cross colours: the second tap paints
        // the last block of group 0 and then two of the group selected after it.
        for (int i = 0; i < portions[static_cast<std::size_t>(taps - 1)]; ++i) {
            PaintAuto();
        }
    }
    // A long press on block `no`.
    void LongPress(int no) {
        const int g = blocks[static_cast<std::size_t>(no)].group;
        if (g != neonNow) {
            EventManager::OnSetSelectColorToggle().BroadCastEvent(g);
        }
    }
    int FirstBlockOf(int group) const {
        for (const Block& b : blocks) {
            if (b.group == group) {
                return b.no;
            }
        }
        return -1;
    }
    void ScaleIngCenter() override { ++centrings; }
    void showGroup(int g) override {
        neonNow = g;
        shownGroups.push_back(g);
    }
    std::vector<PaletteGroup> paintGroup() const override { return groups; }
    MainItemData* CurrentItem() const override { return item; }
    // Answers within the call when it succeeds. With `showLoadFails` set, the request is still
    // recorded but `done` is not called.
    void BuildShowScene(MainItemData* it, engine::Delegate<void(bool)> done) override {
        showBuilds.push_back(it);
        if (showLoadFails) {
            return;  // a failed load never answers
        }
        Build(it);
        done(true);
    }
    void svgMeshReset() override { resets.push_back(Now()); }
    bool ShowBlockPainted(int no) override {
        replayed.emplace_back(no, Now());
        return no >= 0 && no < static_cast<int>(blocks.size());
    }
    void SetShowDrawClasses(bool only) override { blocksOnly = only; }
    std::shared_ptr<engine::Texture> ShowSnapshot() const override { return texture; }
    std::shared_ptr<engine::TextureBase> SnapshotTarget() const override { return nullptr; }
    std::vector<std::uint8_t> EncodePng(const engine::Texture&) const override {
        // Just the first four bytes of the PNG signature, enough to recognise in a saved file but
        // not a picture that decodes.
        return {0x89, 'P', 'N', 'G'};
    }

    std::shared_ptr<engine::Texture> texture = std::make_shared<engine::Texture>(4, 4);
};

class GameScreenTest : public CatalogueTest {
protected:
    GameScreenTest() {
        auto fake = std::make_unique<FakeScene>();
        // The pointer is taken before ownership moves to the port, and does not own the scene.
        scene = fake.get();
        PaintRootPort::Install(std::move(fake));
        PlayerDataMgr::Instance().OnChangeAutoSelectState(true);
        // Static because its address is handed to the asset store, so it has to outlive a single
        // test.
        static const platform::StdImageCodec codec;
        engine::AssetStore::Current().SetImageCodec(&codec);
        engine::RenderSystem::Current().SetScreenSize(1440, 2560);
    }

    // Pictures 1..n of 25 blocks, in catalogue order.
    void MakeCatalogue(int n) {
        std::vector<Picture> pictures;
        for (int i = 1; i <= n; ++i) {
            pictures.push_back({i, "p" + std::to_string(i), 25});
        }
        catalogue.OnInit(PackageList({{1, "1", pictures}}), "");
    }

    UiMainPanel* OpenMain() {
        UiMainPanel* panel = UIManager::Instance()->OpenPanel<UiMainPanel>();
        host.RunFrames(2);  // the view template arrives in a later frame
        EXPECT_FALSE(panel->loadFailed());
        return panel;
    }

    // Paints the whole picture with taps; returns the taps it took.
    int TapUntilFinished(int limit = 20) {
        // Held separately because `Clear` sets the scene's item to null. A picture must be in the
        // scene before this is called.
        MainItemData* painting = scene->item;
        for (int i = 1; i <= limit; ++i) {
            scene->Tap();
            if (painting->State() == GlobalEnum::MainItemState::Complete) {
                return i;
            }
        }
        // The limit ran out, for example because no colour was selected and the taps painted
        // nothing.
        return -1;
    }

    platform::HeadlessHost host{engine::Engine::Current()};
    FakeScene* scene = nullptr;
};
