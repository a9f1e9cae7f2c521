#pragma once
// The slider check before a withdrawal: a jigsaw piece the player drags along the track into
// its hole. A release close enough to the hole sends the position to the server; three misses
// close the check without a request, and 30 idle seconds show the time-out.
// May use: net, analytics, game/ui and the framework.

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIBasePanelCtrl.h"
#include "game/ui/UIWidgets.h"

class WeChatVerificationPanelParam : public UIOpenParameterBase {
public:
    WeChatVerificationPanelParam() = default;
    explicit WeChatVerificationPanelParam(float prog) : Prog(prog) {}
    // Where the piece fits along the track, 0 to 1.
    float Prog = 0.0f;
};

class WeChatVerificationPanelCtrl : public UIBasePanelCtrl {
public:
    // The picture area; the piece travels its width less its own.
    engine::Node* BgRect = nullptr;
    engine::ui::Image* Bg1 = nullptr;
    engine::ui::Image* Bg2 = nullptr;
    // The hole and the piece, drawn from one shape.
    engine::Node* WhiteMask = nullptr;
    engine::ui::Image* WhiteMask_Img = nullptr;
    engine::Node* ColorMask = nullptr;
    engine::ui::Image* ColorMask_Img = nullptr;
    // The picture inside the piece, placed so the piece shows the hole's part of it.
    engine::Node* ColorBg = nullptr;
    UISlider* Slider = nullptr;
    engine::Node* TipText = nullptr;
    engine::Node* TimeOut_Obj = nullptr;
    engine::Node* CheckWrong_Obj = nullptr;
    // The pictures and piece shapes to choose from (the images of the two list nodes).
    std::vector<std::shared_ptr<engine::ui::Sprite>> ImageList;
    std::vector<std::shared_ptr<engine::ui::Sprite>> JigsawList;

    void Bind(const engine::ui::ViewBinder& view) override;
};

class WeChatVerificationPanel : public UIBasePanel {
public:
    static constexpr float Tolerance = 0.01f;
    static constexpr int IdleSeconds = 30;
    static constexpr float RestartDelay = 1.5f;
    static constexpr int MaxWrong = 3;
    // The piece's width, kept off the travel so it ends inside the picture.
    static constexpr float PieceTravelMargin = 150.0f;

    explicit WeChatVerificationPanel(UIOpenParam param);
    ~WeChatVerificationPanel() override;

    void OnOpen(UIOpenParam param) override;
    void Close(engine::Action callBack = {}) override;
    void ResetPanel() override;

    void InitValue(float prog);
    void CheckMoveValue();
    void Restart();
    void OnHandlePointerUp(float value);

    WeChatVerificationPanelCtrl* Ctrl() const;
    bool shown() const { return m_shown; }
    float m_TotalWidth = 0.0f;
    float m_y_H = 0.0f;
    int m_WrongNum = 0;
    float m_FinalValue = 0.0f;
    int m_NoActionTimer = IdleSeconds;

    // One second of the idle countdown (a timer task while the check waits).
    void CountDown();

private:
    void OnSliderMoved(float value);
    void StopTasks();
    static void Place(engine::Node* node, float x, float y);

    bool m_shown = false;
};
