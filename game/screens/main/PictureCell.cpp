/*
 * Fills a reusable grid cell from one picture's data. OnInitItem resets the decorations, starts
 * the spinner task, sets frame, badge and fill, and notes which url to load; loading begins at
 * once in a visible cell and otherwise waits for OnEnable. The texture comes back through a
 * handler that carries the bind serial, so only the latest binding reaches OnPicture, which shows
 * the image and stops the spinner. The spinner is a TimeMgr task bound to the cell, so it also has
 * to be removed on destruction.
 */
#include "game/screens/main/PictureCell.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/ViewTemplate.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/PictureLoader.h"
#include "game/framework/config/GlobalEnumNames.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/utils/Tools.h"

namespace {

template <typename T>
T* Widget(engine::Node* root, const char* name) {
    engine::Node* node = root->FindDeep(name);
    return node ? node->GetComponent<T>() : nullptr;
}

void Show(engine::Node* node, bool shown) {
    if (node) {
        node->SetActive(shown);
    }
}

}  // namespace

void PictureCell::FindWidgets() {
    // OnInitItem calls this on every bind; without the flag each rebind would add the tap handler
    // again.
    if (m_found) {
        return;
    }
    m_found = true;
    engine::Node* root = node();
    m_ItemBtn = root->GetComponent<engine::ui::Button>();
    m_LoadingTrans = root->FindDeep("Loading");
    m_ItemFram = Widget<engine::ui::Image>(root, "Frame");
    m_ItemLevel = Widget<engine::ui::Image>(root, "Badge");
    m_ItemCommomState = root->FindDeep("CommonState");
    m_ItemProgressState = root->FindDeep("ProgressState");
    m_ItemCompleteState = root->FindDeep("CompleteState");
    m_ItemProgressImage = Widget<engine::ui::Image>(root, "ProgressFill");
    m_ItemPicture = Widget<engine::ui::RawImage>(root, "Picture");
    if (m_ItemBtn) {
        m_ItemBtn->AddOnClick(TapHandler());
    }
}

engine::Action PictureCell::TapHandler() {
    return engine::Action::Bind<&PictureCell::OnItemBtnClick>(this);
}

void PictureCell::OnDestroy() {
    // The task is bound to this cell and must not outlive it. The manager is tested because it may
    // already be gone at this point.
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::Action::Bind<&PictureCell::RotateLoading>(this));
    }
}

void PictureCell::OnInitItem(MainItemData* data) {
    FindWidgets();
    // Raised even for null data, so a load begun under serial 3 is dropped once the cell stands at
    // 4.
    ++m_bindSerial;
    if (m_LoadingTrans) {
        m_LoadingTrans->SetActive(true);
    }
    TimeMgr* timers = TimeMgr::Instance();
    const engine::Action spin = engine::Action::Bind<&PictureCell::RotateLoading>(this);
    // Removed before it is added, so a rebind while the spinner is still turning leaves one task
    // and not two.
    timers->RemoveTask(spin);
    timers->AddTask(0.01f, true, spin, true);
    m_Data = data;
    // With null data these defaults are the final look. The badge has to be hidden here because
    // the code below does not touch it for a picture of normal level, and a recycled cell would
    // keep the old one.
    Show(m_ItemLevel ? m_ItemLevel->node() : nullptr, false);
    Show(m_ItemCommomState, true);
    Show(m_ItemProgressState, false);
    Show(m_ItemCompleteState, false);
    Tools::Debug(GlobalEnum::DebugColor::Normal, "初始化 Item");
    if (!data) {
        return;
    }
    const GlobalEnum::MainItemState state = data->State();
    Show(m_ItemCommomState, state == GlobalEnum::MainItemState::Normal);
    Show(m_ItemProgressState, state == GlobalEnum::MainItemState::HasProgress);
    Show(m_ItemCompleteState, state == GlobalEnum::MainItemState::Complete);
    const std::string folder(EnumName(GlobalEnum::AtlasFolder::Item));
    const std::string rarity(EnumName(data->LevelType()));
    // Without the atlas the frame and badge stay hidden rather than drawn as plain blocks.
    if (m_ItemFram) {
        m_ItemFram->sprite = engine::ui::ViewBuilder::ResolveSprite(folder + "/frame_" + rarity);
        m_ItemFram->node()->SetActive(m_ItemFram->sprite != nullptr);
    }
    if (m_ItemLevel && data->LevelType() != GlobalEnum::MainItemLevelType::normal) {
        m_ItemLevel->sprite = engine::ui::ViewBuilder::ResolveSprite(folder + "/" + rarity);
        m_ItemLevel->node()->SetActive(m_ItemLevel->sprite != nullptr);
    }
    if (m_ItemProgressImage) {
        // Prog is on a scale of 100, so 45 fills 0.45; values outside 0 to 100 are clamped.
        m_ItemProgressImage->SetFillAmount(std::clamp(data->Prog() / 100.0f, 0.0f, 1.0f));
    }
    if (m_ItemPicture) {
        // Drops the previous picture's thumbnail so a recycled cell does not show it while the new
        // one loads.
        m_ItemPicture->texture.reset();
    }
    m_pendingUrl = data->Prog() > 0.0f ? data->localSave() : data->LineUrl();
    if (node()->activeInHierarchy()) {
        LoadPicture();
    }
}

void PictureCell::OnEnable() {
    // A cell bound while the catalogue was hidden loads its picture once shown.
    if (!m_pendingUrl.empty()) {
        LoadPicture();
    }
}

void PictureCell::LoadPicture() {
    const int serial = m_bindSerial;
    const std::string url = m_pendingUrl;
    // Emptied before the load starts, so a later OnEnable does not request the same picture again.
    m_pendingUrl.clear();
    StartCoroutine(PictureLoader::LoadAssetsTexture(
        url, PictureLoader::TextureHandler::Keyed(
                 this, [this, serial](std::shared_ptr<engine::Texture> t) {
                     if (serial == m_bindSerial) {  // the cell was not rebound meanwhile
                         OnPicture(std::move(t));
                     }
                 })));
}

void PictureCell::OnPicture(std::shared_ptr<engine::Texture> texture) {
    if (m_ItemPicture) {
        m_ItemPicture->texture = std::move(texture);
        m_ItemPicture->node()->SetActive(true);
    }
    StopLoading();
}

void PictureCell::StopLoading() {
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::Action::Bind<&PictureCell::RotateLoading>(this));
    }
    if (m_LoadingTrans) {
        // Turned back upright so the next bind starts the spinner from the same angle.
        m_LoadingTrans->SetLocalRotation(engine::Quaternion::Identity());
        m_LoadingTrans->SetActive(false);
    }
}

bool PictureCell::loading() const {
    TimeMgr* timers = TimeMgr::Instance();
    // The scheduled task itself serves as the loading flag, so no separate state can disagree with
    // it. The cast is there because Bind takes a non-const object; the cell is not changed here.
    return timers && timers->ContainsTask(engine::Action::Bind<&PictureCell::RotateLoading>(
                         const_cast<PictureCell*>(this)));
}

void PictureCell::RotateLoading() {
    if (m_LoadingTrans) {
        // Each call adds to the rotation already there, so 90 calls make a quarter turn.
        m_LoadingTrans->SetLocalRotation(m_LoadingTrans->localRotation() *
                                         engine::Quaternion::AngleAxis(-1.0f, {0, 0, 1}));
    }
}
