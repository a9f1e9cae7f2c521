#pragma once
// The game screen: starts pictures from the catalogue, drives the palette, the find button and
// automatic colouring, and runs the picture-finished flow into show mode.
// The game screen (this folder) may use the palette, the picture scene, coloring, catalogue,
// account/tips, economy/tasks, persistence, game/ui and the framework.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/coloring/scene/GroupInfo.h"
#include "game/framework/config/GlobalEnum.h"
#include "game/screens/main/UiMainCtrl.h"
#include "game/ui/UIBasePanel.h"

struct MainItemData;
struct GroupInfo;
class Bubble;

class UiMainPanel : public UIBasePanel {
public:
    UiMainCtrl* m_Ctrl = nullptr;
    // The scene's colour groups as the palette shows them, in group order (the palette's
    // entries point into it).
    std::vector<GroupInfo> m_PaletteGroups;
    GlobalEnum::UserType m_UserType = GlobalEnum::UserType::A;
    float m_AutoTime = 2.0f;
    // The picture last started through the panel's own start paths (for the reports).
    static int& cid();
    // The open game screen of the current World, or null.
    static UiMainPanel* Opened();

    // Seconds from the end of a picture to the scene's clear and to show mode.
    static constexpr float ClearDelay = 0.8f;
    static constexpr float ShowDelay = 1.8f;

    explicit UiMainPanel(UIOpenParam param = nullptr);
    ~UiMainPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    bool isOpen() const { return m_open; }

    GlobalEnum::MainState MainState() const { return m_MainState; }
    void SetMainState(GlobalEnum::MainState state);
    void OnChangePanelState(GlobalEnum::MainState state);

    // Starting pictures.
    void LoadLevel();
    void LoadNextLevel(MainItemData* obj);
    void OnGmameStart(MainItemData* obj);
    void OnContinueStart(MainItemData* obj, GlobalEnum::PicSence picSence);
    void OnCloseLoadingPanel();

    // Palette handlers.
    void OnShowSelectColor();
    void OnDoneColor(int num, GroupInfo* group);
    void OnNextColor(int num);
    void OnSetSelectColorToggle(int curIndex);
    // Selects group `num` in the scene (the palette's cells call it).
    static void ShowSceneGroup(int num);

    void OnBackMainPanel();
    void OnChangePopNum(int popNum);
    void OnIsOpenHideFinish(bool isTrue);
    // Narrows the catalogue grid to one category ("" for every picture); the category chips
    // call it. The narrowing composes with hiding the finished pictures.
    void OnSelectCategory(const std::string& key);
    const std::string& category() const { return m_Category; }
    void OnShowBlackUserPanel();
    void OnOpenOtherPanel();

    // Buttons.
    void OnFindBtnClick();
    void OnAutoPopBtnClick();
    void OnGuideBtnClick();
    void OnBackBtnClick();

    // One step of automatic colouring (every 0.2 s while it runs).
    void Auto();
    bool autoColoring() const;

    // The picture-finished flow and its two timed steps.
    void OnPictureFinished();
    void ClearPaintRoot();
    void ShowFinishedPicture();
    MainItemData* finishedItem() const { return m_FinishedItem; }

    // The good-luck packet: every block painted here counts towards `GameConfig::BoxMax`; the
    // button shows the way there and opens the packet once it is reached.
    void OnGoodLuckyBtnClick();
    void RefreshGoodLucky();
    void OnUserAccountInfoRefresh();

    // Bubble packets while a picture is painted: one at a time, the first Bubble::FirstDelay
    // after the picture starts, each next one Bubble::NextDelay after the last one went.
    void StartBubbles();
    void StopBubbles();
    void SpawnBubble();
    void OnHappinessDestroy(int id);
    Bubble* bubble() const;
    bool bubblesScheduled() const;

private:
    // Fills the grid and the chips from the catalogue, the hide-finished switch and the
    // selected category.
    void RefillGrid();
    void SetAutoButtonShown(bool shown);
    void Subscribe();
    void AttachButtons(bool attach);
    void CountPaintedBlock();
    // Uploads record one when the paint counter moved since the last upload from here.
    void SaveRedProgress();

    GlobalEnum::MainState m_MainState = GlobalEnum::MainState::OnEmpty;
    MainItemData* m_FinishedItem = nullptr;
    bool m_open = false;
    bool m_HideFinish = false;
    std::string m_Category;
    bool m_hudClosedForStart = false;
    // The good-luck counts were raised for the current full counter (a dismissed packet may be
    // opened again without counting twice).
    bool m_GoodLuckyCounted = false;
    int m_PaintNumSaved = -1;
    engine::Ref<Bubble> m_Bubble;
    int m_BubbleId = 0;
    int m_BubbleSerial = 0;
    bool m_BubblesOn = false;
};
