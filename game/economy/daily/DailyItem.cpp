/*
 * Builds a day cell from view parameters and draws it for a given state. Build stores the kind of
 * day and the sprites; the child nodes are looked up at the first ShowItem, and later calls reuse
 * them. The fixed kind decides which picture appears, the changing state how it looks.
 */
#include "game/economy/daily/DailyItem.h"

#include "game/framework/utils/Format.h"
#include "game/ui/ToolsUi.h"

void DailyItem::Build(engine::Node* node, const nlohmann::json& params) {
    DailyItem* item = node->AddComponent<DailyItem>();
    item->m_ItemType = static_cast<Type>(params.value("itemType", 1));
    // A missing or empty path leaves the sprite null without asking the resolver.
    const auto sprite = [&params](const char* key) -> std::shared_ptr<engine::ui::Sprite> {
        const std::string path = params.value(key, std::string());
        return path.empty() ? nullptr : engine::ui::ViewBuilder::ResolveSprite(path);
    };
    item->sprBJFinish = sprite("sprBJFinish");
    item->sprBJYes = sprite("sprBJYes");
    item->sprBJNo = sprite("sprBJNo");
    item->sprRedYes = sprite("sprRedYes");
    item->sprRedNo = sprite("sprRedNo");
    item->sprFinish = sprite("sprFinish");
    item->sprYes = sprite("sprYes");
}

void DailyItem::BindView() {
    if (m_bound) {
        return;
    }
    m_bound = true;
    const engine::ui::ViewBinder view(node(), "DailyItem");
    textDay = view.Require<engine::ui::Text>("textDay");
    WeChat = view.RequireNode("WeChat");
    ObjWeChatFinish = view.RequireNode("ObjWeChatFinish");
    RedPacket = view.Require<engine::ui::Image>("RedPacket");
    Received = view.Require<engine::ui::Image>("Received");
    imgDailyBj = view.Require<engine::ui::Image>("imgDailyBj");
}

void DailyItem::ShowItem(Type type) {
    BindView();
    LocalItemType = type;
    // The index counts from zero and the caption from one, so index 0 shows day 1.
    textDay->SetText(Format("第{0}天", index + 1));
    const bool signedIn = type == Type::CheckedIn;
    const bool weChatDay = m_ItemType == Type::WeChat;
    const bool redDay = m_ItemType == Type::RedPacket;
    ToolsUi::SetShown(WeChat, weChatDay && !signedIn);
    ToolsUi::SetShown(ObjWeChatFinish, weChatDay && signedIn);
    ToolsUi::SetShown(RedPacket->node(), redDay);
    // On a red-packet day the mark appears once signed, with sprFinish, and also while signable,
    // with sprYes; a day not yet open hides it.
    ToolsUi::SetShown(Received->node(), redDay && (signedIn || type == Type::CanSignIn));
    imgDailyBj->sprite = signedIn ? sprBJFinish : type == Type::CanSignIn ? sprBJYes : sprBJNo;
    textDay->outlineColor = signedIn ? SignedOutline() : OpenOutline();
    RedPacket->sprite = signedIn ? sprRedNo : sprRedYes;
    Received->sprite = signedIn ? sprFinish : sprYes;
}
