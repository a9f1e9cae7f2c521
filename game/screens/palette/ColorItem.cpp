/*
 * Draws one palette colour, handles its selection and sends it off when complete. OnInit binds an
 * entry, and taps and code both end in OnValueChanged, which updates the shared selected index,
 * tells the scene and starts the tweens. A full progress value makes StartFlyAway launch a clone
 * and broadcast OnNextColor. That broadcast can bind this same cell to another colour before it
 * returns, so code running after it must not assume m_Model is unchanged.
 */
#include "game/screens/palette/ColorItem.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/coloring/scene/BlockPattern.h"
#include "game/coloring/scene/GroupInfo.h"
#include "game/coloring/scene/PaintRoot.h"
#include "game/framework/config/PathConfig.h"
#include "game/framework/events/EventManager.h"
#include "game/persistence/PlayerDataMgr.h"
#include "game/screens/palette/ColorGridAdapter.h"

namespace {

// The palette's pattern swatches, made once per World and kind.
struct Swatches {
    std::array<std::shared_ptr<engine::ui::Sprite>, block_pattern::kKinds> sprites;
};

constexpr int kSwatchPixels = 128;
constexpr float kSwatchTiles = 2.5f;

std::shared_ptr<engine::ui::Sprite> Swatch(block_pattern::Kind kind) {
    // A reference into the World's array, so the sprite made below stays there for later cells.
    auto& sprite =
        engine::World::Current().Service<Swatches>().sprites[static_cast<std::size_t>(kind)];
    if (!sprite) {
        const float side = static_cast<float>(kSwatchPixels);
        sprite = std::make_shared<engine::ui::Sprite>(
            "pattern", block_pattern::Swatch(kind, kSwatchPixels, kSwatchTiles),
            engine::Rect{0, 0, side, side});
    }
    return sprite;
}

float Alpha(const engine::ui::Graphic* g) {
    return g ? g->color.a : 0.0f;
}

void SetAlpha(engine::ui::Graphic* g, float a) {
    if (g) {
        g->color.a = a;
    }
}

}  // namespace

void ColorItem::CollectWidgets() {
    if (!node()) {
        return;
    }
    m_Toggle = node()->GetComponent<engine::ui::Toggle>();
    m_ColorBgImage = node()->GetComponent<engine::ui::Image>();
    m_Rect = engine::ui::RectTransform::Of(node());
    // Each child is optional; a missing one leaves its pointer as it was, and users of these
    // pointers check for null.
    if (engine::Node* p = node()->Find("Image_Progress")) {
        m_ColorProgressImage = p->GetComponent<engine::ui::Image>();
    }
    if (engine::Node* t = node()->Find("Text_Num")) {
        m_NumText = t->GetComponent<engine::ui::Text>();
    }
    if (engine::Node* p = node()->Find("Image_Pattern")) {
        m_PatternImage = p->GetComponent<engine::ui::Image>();
    }
}

void ColorItem::Awake() {
    CollectWidgets();
}

void ColorItem::OnEnable() {
    // Listening lasts only while the cell is enabled. A cell that missed a pattern change reads
    // the setting again in OnInit.
    EventManager::OnBackMainPanel().AddEventHandler(
        engine::Action::Bind<&ColorItem::DestroyClone>(this));
    EventManager::OnIsPatternAid().AddEventHandler(
        engine::Delegate<void(bool)>::Bind<&ColorItem::ShowPattern>(this));
}

void ColorItem::OnDisable() {
    // While the World is being torn down the event objects are left alone.
    if (engine::World* world = engine::World::TryCurrent(); world && !world->tearingDown()) {
        EventManager::OnBackMainPanel().RemoveEventHandler(
            engine::Action::Bind<&ColorItem::DestroyClone>(this));
        EventManager::OnIsPatternAid().RemoveEventHandler(
            engine::Delegate<void(bool)>::Bind<&ColorItem::ShowPattern>(this));
    }
}

ColorGridAdapter* ColorItem::Adapter() const {
    return m_AdapterTrans ? m_AdapterTrans->GetComponent<ColorGridAdapter>() : nullptr;
}

void ColorItem::OnInit(const GridItemModel& m, engine::Node* AdapterTrans) {
    // The entry may live in the adapter's list, which a completed colour changes under us.
    const GridItemModel model = m;
    if (!m_Toggle || !m_ColorBgImage || !m_ColorProgressImage || !m_NumText) {
        CollectWidgets();
    }
    m_AdapterTrans = AdapterTrans;
    ColorGridAdapter* adapter = Adapter();
    if (m_Toggle) {
        // Removing before adding leaves one handler however often the cell is bound again.
        m_Toggle->RemoveOnValueChanged(
            engine::Delegate<void(bool)>::Bind<&ColorItem::OnValueChanged>(this));
        m_Toggle->AddOnValueChanged(
            engine::Delegate<void(bool)>::Bind<&ColorItem::OnValueChanged>(this));
        m_ToggleGroup = adapter ? adapter->toggleGroup() : nullptr;
        m_Toggle->SetGroup(m_ToggleGroup);
    }
    m_Model = model;
    if (m_ColorBgImage && model.groupInfo) {
        const PictureColor& c = model.groupInfo->color;
        // Full alpha also undoes the blanking that Fly gives a completed cell; the number below
        // gets the same.
        m_ColorBgImage->color = engine::Color{c.r, c.g, c.b, 1.0f};
    }
    if (m_NumText) {
        // Groups count from zero but players see them from one: group 0 shows "1".
        m_NumText->SetText(std::to_string(model.num + 1));
        m_NumText->color = engine::Color{1, 1, 1, 1};
    }
    ShowPattern(PlayerDataMgr::Instance().IsPatternAid());
    // For a complete colour this runs the whole fly-away start, including the OnNextColor
    // broadcast, so the local copy is compared with m_Model afterwards.
    UpDataProgress();
    if (m_Model.num != model.num) {
        return;  // the fly-away moved the palette on and this cell was bound again meanwhile
    }
    // If this cell went from group 3 to 4 during the update, going on with 3 would set the toggle
    // for the wrong colour. Binding the selected colour also tells the scene about it again.
    OnSetToggle(model.num == PathConfig::SelectColorIndex());
}

void ColorItem::ShowPattern(bool on) {
    if (!m_PatternImage) {
        return;
    }
    // Needs m_Model set beforehand: the group number picks the pattern and the group's colour
    // decides its ink.
    const bool shown = on && m_Model.groupInfo;
    m_PatternImage->node()->SetActive(shown);
    if (!shown) {
        return;
    }
    const PictureColor& c = m_Model.groupInfo->color;
    m_PatternImage->sprite = Swatch(block_pattern::ForGroup(m_Model.num));
    m_PatternImage->color = block_pattern::InkOver(engine::Color{c.r, c.g, c.b, 1.0f});
}

void ColorItem::OnSetToggle(bool isTrue) {
    if (m_Toggle) {
        m_Toggle->SetIsOn(isTrue, false);
    }
    // Called directly, so the scene and tweens are updated even when the toggle already had this
    // state.
    OnValueChanged(isTrue);
}

void ColorItem::OnValueChanged(bool isOn) {
    engine::Node* cell = node();
    if (!cell) {
        return;
    }
    // The group allows all toggles to be off, so tapping the selected cell would clear it. If
    // another cell has just been switched on, AnyTogglesOn is true and this one goes on to shrink.
    if (!isOn && m_Toggle && m_ToggleGroup && !m_ToggleGroup->AnyTogglesOn() &&
        m_Model.num == PathConfig::SelectColorIndex()) {
        // A tap on the selected cell keeps it selected; only the palette switches all off.
        m_Toggle->SetIsOn(true, false);
        return;
    }
    // Running tweens are stopped first, so quick taps don't leave two of them pulling at the same
    // scale or alpha.
    engine::tween::TweenManager::Current().Kill(cell);
    if (m_ColorProgressImage) {
        engine::tween::TweenManager::Current().Kill(m_ColorProgressImage);
        // The image is killed under both pointers, since a base class pointer can differ from the
        // object's own address.
        engine::tween::TweenManager::Current().Kill(
            static_cast<engine::tween::IColorTarget*>(m_ColorProgressImage));
    }
    if (isOn) {
        // Written before the scene is told, so code reached from there reads the new selection.
        PathConfig::SelectColorIndex() = m_Model.num;
        if (ColorGridAdapter* adapter = Adapter()) {
            adapter->ShowGroup(m_Model.num);
        } else if (PaintRoot* paint = PaintRoot::Instance()) {
            paint->showGroup(m_Model.num);
        }
    }
    // This scales the ColorItem's own node, not the outer cell. In a cell from MakeColorCell the
    // 166 disc shrinks to about 133 when off, while the ring beside it keeps its size.
    engine::tween::Scale(cell, isOn ? 1.0f : 0.8f, kToggleSeconds);
    if (m_ColorProgressImage) {
        engine::tween::Fade(m_ColorProgressImage, isOn ? 0.5f : 0.0f, kToggleSeconds);
    }
}

void ColorItem::UpDataProgress() {
    const GroupInfo* g = m_Model.groupInfo;
    // Also keeps the division below from dividing by zero.
    if (!g || g->num <= 0) {
        return;
    }
    // With 3 of 4 blocks drawn this gives 0.75; 4 of 4 gives 1 and starts the fly-away.
    const float amount = static_cast<float>(g->drawnum) / static_cast<float>(g->num);
    if (m_ColorProgressImage) {
        m_ColorProgressImage->SetFillAmount(std::min(amount, 1.0f));
    }
    if (amount >= 1.0f) {
        StartFlyAway();
    }
}

void ColorItem::StartFlyAway() {
    ColorGridAdapter* adapter = Adapter();
    engine::Node* home = m_AdapterTrans;
    if (!adapter || !home || !node() || !node()->parent()) {
        // With nowhere to place a clone the animation is skipped, but the palette must still move
        // on.
        EventManager::OnNextColor().BroadCastEvent(m_Model.num);
        return;
    }
    // An item tracks one clone at a time, so an earlier one is removed first.
    DestroyClone();
    engine::Node* cloneCell = adapter->createCellView ? adapter->createCellView(home)
                                                      : ColorGridAdapter::MakeColorCell(home);
    cloneCell->SetName("flyClone");
    // Where the completed cell stands, in the adapter's space; scale 1.
    engine::Node* cellNode = node()->parent();
    const engine::Vector3 at = home->InverseTransformPoint(cellNode->position());
    engine::ui::RectTransform& cloneRect = engine::ui::RectTransform::Ensure(cloneCell);
    if (engine::ui::RectTransform* cellRect = engine::ui::RectTransform::Of(cellNode)) {
        // Anchors, pivot and size are copied before the position is set, because the anchored
        // position is measured from them.
        cloneRect.SetAnchors(cellRect->anchorMin(), cellRect->anchorMax());
        cloneRect.SetPivot(cellRect->pivot());
        cloneRect.SetSizeDelta(cellRect->sizeDelta());
    }
    // The layout takes a local position set from outside as the anchored position.
    cloneCell->SetLocalPosition({at.x, at.y, 0});
    cloneCell->SetLocalScale({1, 1, 1});
    // Remembered so that returning to the main panel can remove it in mid-flight.
    m_FlyoneClone = cloneCell;
    engine::Node* cloneColour = cloneCell->Find("Image_Color");
    ColorItem* clone = cloneColour ? cloneColour->GetComponent<ColorItem>() : nullptr;
    if (clone) {
        // The look is copied by hand rather than through OnInit, which would see a complete colour
        // and start another fly-away from the clone.
        clone->CollectWidgets();
        clone->m_Model = m_Model;
        clone->m_AdapterTrans = home;
        if (clone->m_ColorBgImage && m_ColorBgImage) {
            clone->m_ColorBgImage->color = m_ColorBgImage->color;
        }
        if (clone->m_NumText && m_NumText) {
            clone->m_NumText->SetText(m_NumText->text());
            clone->m_NumText->color = m_NumText->color;
        }
        clone->ShowPattern(m_PatternImage && m_PatternImage->node()->activeSelf());
        if (clone->m_ColorProgressImage && m_ColorProgressImage) {
            clone->m_ColorProgressImage->SetFillAmount(m_ColorProgressImage->fillAmount());
            clone->m_ColorProgressImage->color = m_ColorProgressImage->color;
        }
        if (clone->m_Toggle) {
            clone->m_Toggle->SetInteractable(false);
        }
        // The routine runs on the clone, so binding this cell to another colour doesn't stop it.
        clone->StartCoroutine(clone->Fly(this));
    }
    // Sent last: a listener may rebind this cell, and by now the clone has copied everything it
    // needs.
    EventManager::OnNextColor().BroadCastEvent(m_Model.num);
}

engine::Routine ColorItem::Fly(engine::Ref<ColorItem> source) {
    // The one-frame wait lets the layout take over the position set on the clone before it is read
    // as the start. The OnNextColor listeners have run by then too.
    co_await engine::WaitFrame{};
    engine::Node* cell = node() ? node()->parent() : nullptr;
    engine::ui::RectTransform* rect = cell ? engine::ui::RectTransform::Of(cell) : nullptr;
    if (!rect) {
        co_return;
    }
    const engine::Vector2 start = rect->anchoredPosition();
    const engine::Vector2 target = start + engine::Vector2{0, kFlyDistance};
    // The completed cell goes blank, unless the palette has already bound it to another colour.
    if (ColorItem* from = source.Get(); from && from->m_Model.num == m_Model.num) {
        SetAlpha(from->m_NumText, 0);
        SetAlpha(from->m_ColorProgressImage, 0);
        SetAlpha(from->m_ColorBgImage, 0);
        SetAlpha(from->m_PatternImage, 0);
    }
    const double begin = engine::Time::Current().time;
    while (true) {
        const float t = static_cast<float>(engine::Time::Current().time - begin);
        // Squaring the time makes the flight speed up: after 0.5 seconds a quarter of the distance
        // is covered, and after 1 second all of it.
        const float t2 = t * t;
        rect->SetAnchoredPosition(start + (target - start) * std::min(t2, 1.0f));
        for (engine::ui::Graphic* g : {static_cast<engine::ui::Graphic*>(m_ColorBgImage),
                                       static_cast<engine::ui::Graphic*>(m_PatternImage),
                                       static_cast<engine::ui::Graphic*>(m_ColorProgressImage),
                                       static_cast<engine::ui::Graphic*>(m_NumText)}) {
            // The limit only lowers alpha, so faint parts never brighten. A fill at 0.5 stays
            // there until t2 passes 0.5, about 0.71 seconds in, and then fades with the rest.
            SetAlpha(g, std::min(Alpha(g), 1.0f - t2));
        }
        if (t2 >= 1.0f) {
            // Destroys the whole cloned cell, including this item, so the routine ends without
            // touching its members again.
            engine::Node::Destroy(cell);
            co_return;
        }
        co_await engine::WaitFrame{};
    }
}

void ColorItem::DestroyClone() {
    // A clone that finished its flight has already destroyed itself, which leaves only the
    // reference to reset.
    if (engine::Node* clone = m_FlyoneClone.Get()) {
        engine::Node::Destroy(clone);
    }
    m_FlyoneClone.Reset();
}
