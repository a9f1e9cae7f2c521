#include "game/screens/main/UiMainItem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/ViewTemplate.h"
#include "game/catalogue/MainItemData.h"
#include "game/coloring/PictureLoader.h"
#include "game/framework/core/TimeMgr.h"
#include "game/framework/events/EventManager.h"
#include "game/framework/utils/Tools.h"

namespace {

template <typename T>
T* Widget(engine::Node* root, const char* name) {
    engine::Node* node = root->FindDeep(name);
    return node ? node->GetComponent<T>() : nullptr;
}

const char* RarityName(GlobalEnum::MainItemLevelType level) {
    switch (level) {
        case GlobalEnum::MainItemLevelType::sr:
            return "sr";
        case GlobalEnum::MainItemLevelType::ssr:
            return "ssr";
        default:
            return "normal";
    }
}

}  // namespace

void UiMainItem::FindWidgets() {
    if (m_found) {
        return;
    }
    m_found = true;
    engine::Node* root = node();
    m_ItemBtn = root->GetComponent<engine::ui::Button>();
    m_LoadingTrans = root->FindDeep("Loading");
    m_ItemFram = Widget<engine::ui::Image>(root, "Frame");
    m_ItemLevel = Widget<engine::ui::Image>(root, "Badge");
    m_ItemUpdateIcon = root->FindDeep("NewMark");
    m_ItemCommomState = root->FindDeep("CommonState");
    m_ItemProgressState = root->FindDeep("ProgressState");
    m_ItemCompleteState = root->FindDeep("CompleteState");
    m_ItemProgressImage = Widget<engine::ui::Image>(root, "ProgressFill");
    m_ItemPicture = Widget<engine::ui::RawImage>(root, "Picture");
    if (m_ItemBtn) {
        m_ItemBtn->AddOnClick(engine::Action::Bind<&UiMainItem::OnItemBtnClick>(this));
    }
}

void UiMainItem::OnDestroy() {
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::Action::Bind<&UiMainItem::RotateLoading>(this));
    }
}

void UiMainItem::OnInitItem(MainItemData* data) {
    FindWidgets();
    ++m_bindSerial;
    if (m_LoadingTrans) {
        m_LoadingTrans->SetActive(true);
    }
    TimeMgr* timers = TimeMgr::Instance();
    const engine::Action spin = engine::Action::Bind<&UiMainItem::RotateLoading>(this);
    timers->RemoveTask(spin);
    timers->AddTask(0.01f, true, spin, true);
    m_Data = data;
    auto show = [](engine::Node* n, bool shown) {
        if (n) {
            n->SetActive(shown);
        }
    };
    show(m_ItemUpdateIcon, false);
    show(m_ItemLevel ? m_ItemLevel->node() : nullptr, false);
    show(m_ItemCommomState, true);
    show(m_ItemProgressState, false);
    show(m_ItemCompleteState, false);
    Tools::Debug(GlobalEnum::DebugColor::Normal, "初始化 Item");
    if (!data) {
        return;
    }
    show(m_ItemUpdateIcon, data->IsNew());
    const GlobalEnum::MainItemState state = data->State();
    show(m_ItemCommomState, state == GlobalEnum::MainItemState::Normal);
    show(m_ItemProgressState, state == GlobalEnum::MainItemState::HasProgress);
    show(m_ItemCompleteState, state == GlobalEnum::MainItemState::Complete);
    const std::string rarity = RarityName(data->LevelType());
    // Without the atlas the frame and badge stay hidden rather than drawn as plain blocks.
    if (m_ItemFram) {
        m_ItemFram->sprite = engine::ui::ViewBuilder::ResolveSprite("Item/frame_" + rarity);
        m_ItemFram->node()->SetActive(m_ItemFram->sprite != nullptr);
    }
    if (m_ItemLevel && data->LevelType() != GlobalEnum::MainItemLevelType::normal) {
        m_ItemLevel->sprite = engine::ui::ViewBuilder::ResolveSprite("Item/" + rarity);
        m_ItemLevel->node()->SetActive(m_ItemLevel->sprite != nullptr);
    }
    if (m_ItemProgressImage) {
        m_ItemProgressImage->SetFillAmount(std::clamp(data->Prog() / 100.0f, 0.0f, 1.0f));
    }
    if (m_ItemPicture) {
        m_ItemPicture->texture.reset();
    }
    m_pendingUrl = data->Prog() > 0.0f ? data->localSave() : data->LineUrl();
    if (node()->activeInHierarchy()) {
        LoadPicture();
    }
}

void UiMainItem::OnEnable() {
    // A cell bound while the catalogue was hidden loads its picture once shown.
    if (!m_pendingUrl.empty()) {
        LoadPicture();
    }
}

void UiMainItem::LoadPicture() {
    const int serial = m_bindSerial;
    const std::string url = m_pendingUrl;
    m_pendingUrl.clear();
    StartCoroutine(PictureLoader::LoadAssetsTexture(
        url, PictureLoader::TextureHandler::Keyed(
                 this, [this, serial](std::shared_ptr<engine::Texture> t) {
                     if (serial == m_bindSerial) {  // the cell was not rebound meanwhile
                         OnPicture(std::move(t));
                     }
                 })));
}

void UiMainItem::OnPicture(std::shared_ptr<engine::Texture> texture) {
    if (m_ItemPicture) {
        m_ItemPicture->texture = std::move(texture);
        m_ItemPicture->node()->SetActive(true);
    }
    StopLoading();
}

void UiMainItem::StopLoading() {
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::Action::Bind<&UiMainItem::RotateLoading>(this));
    }
    if (m_LoadingTrans) {
        m_LoadingTrans->SetLocalRotation(engine::Quaternion::Identity());
        m_LoadingTrans->SetActive(false);
    }
}

bool UiMainItem::loading() const {
    TimeMgr* timers = TimeMgr::Instance();
    return timers && timers->ContainsTask(engine::Action::Bind<&UiMainItem::RotateLoading>(
                         const_cast<UiMainItem*>(this)));
}

void UiMainItem::RotateLoading() {
    if (m_LoadingTrans) {
        m_LoadingTrans->SetLocalRotation(m_LoadingTrans->localRotation() *
                                         engine::Quaternion::AngleAxis(-1.0f, {0, 0, 1}));
    }
}

void UiMainItem::OnItemBtnClick() {
    if (!m_Data) {
        return;
    }
    if (m_Data->Prog() > 0.0f) {
        EventManager::OnContinueStart().BroadCastEvent(m_Data, GlobalEnum::PicSence::Main);
    } else {
        EventManager::OnGmameStart().BroadCastEvent(m_Data);
    }
}
