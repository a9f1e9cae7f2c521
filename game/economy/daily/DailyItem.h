#pragma once
// One day cell of the sign-in calendar: the day's caption, its reward picture (WeChat cash or a
// red packet) and the look of its state (signed, signable today, not yet). The kind of day and
// the sprites come from the view; the panel gives each cell its state.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewTemplate.h"
#include "game/framework/config/GlobalEnum.h"

class DailyItem : public engine::Component {
public:
    using Type = GlobalEnum::DailyItemType;

    // What the view sets: the kind of day and the sprites of the looks.
    Type m_ItemType = Type::RedPacket;
    std::shared_ptr<engine::ui::Sprite> sprBJFinish, sprBJYes, sprBJNo;
    std::shared_ptr<engine::ui::Sprite> sprRedYes, sprRedNo, sprFinish, sprYes;
    int index = 0;

    engine::ui::Text* textDay = nullptr;
    engine::Node* WeChat = nullptr;
    engine::Node* ObjWeChatFinish = nullptr;
    engine::ui::Image* RedPacket = nullptr;
    engine::ui::Image* Received = nullptr;
    engine::ui::Image* imgDailyBj = nullptr;

    // Applies a state (`CanSignIn`, `CanNoSignIn` or `CheckedIn`) to the cell.
    void ShowItem(Type type);
    Type ItemType() const { return LocalItemType; }

    // The day text's outline colours of a signed cell and of the others.
    static engine::Color SignedOutline() { return {0.498f, 0.498f, 0.498f, 1.0f}; }
    static engine::Color OpenOutline() { return {0.8f, 0.38f, 0.0f, 1.0f}; }

    // The "DailyItem" view kind: `itemType` (0 WeChat, 1 red packet) and the sprite paths.
    static void Build(engine::Node* node, const nlohmann::json& params);

private:
    void BindView();

    Type LocalItemType = Type::CanNoSignIn;
    bool m_bound = false;
};
