/*
 * Runs a simulated rewarded ad as a small state machine whose only state flag is whether the shade
 * node is active. Create builds the whole node tree once, hidden; Begin stores the handler and
 * shows the shade, Update counts down, and both the countdown's end and Close go through End,
 * which hides the shade and reports the result. The banner and native boxes hang on the same
 * canvas but outside the shade, so they are shown and hidden independently of a break.
 */
#include "apps/colorgame/host/AdBreak.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"

namespace colorgame {
namespace {

using engine::ui::RectTransform;

const engine::Color kShade{0.0f, 0.0f, 0.0f, 0.72f};
const engine::Color kCard{1.0f, 0.976f, 0.929f, 1.0f};
const engine::Color kBrown{0.42f, 0.26f, 0.16f, 1.0f};
const engine::Color kRed{0.86f, 0.24f, 0.2f, 1.0f};
const engine::Color kPlaceholder{0.55f, 0.55f, 0.55f, 0.85f};

engine::ui::Text* AddText(engine::Node* parent, const std::string& name, const std::string& text,
                          int size, engine::Color color) {
    engine::Node* node = engine::Node::Create(name, parent);
    RectTransform::Ensure(node).Stretch();
    auto* label = node->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->color = color;
    return label;
}

engine::Node* AddBox(engine::Node* parent, const std::string& name, engine::Color color,
                     engine::Vector2 size, float radius) {
    engine::Node* node = engine::Node::Create(name, parent);
    RectTransform& rect = RectTransform::Ensure(node);
    rect.SetSizeDelta(size);
    auto* image = node->AddComponent<engine::ui::Image>();
    image->color = color;
    image->cornerRadius = radius;
    return node;
}

// The starting size is replaced by ShowBox. With anchors and pivot all at zero, the anchored
// position is the box's bottom left corner measured from the canvas's bottom left, matching the
// origin of the rects that ShowBox gets.
engine::Node* Placeholder(engine::Node* parent, const std::string& name, const std::string& label) {
    engine::Node* box = AddBox(parent, name, kPlaceholder, {100, 100}, 8);
    // A placeholder takes no touches: the game around it stays usable.
    box->GetComponent<engine::ui::Image>()->raycastTarget = false;
    RectTransform::Of(box)->SetAnchors({0, 0}, {0, 0});
    RectTransform::Of(box)->SetPivot({0, 0});
    AddText(box, "Label", label, 36, engine::Color::White());
    box->SetActive(false);
    return box;
}

}  // namespace

// Build runs only after the component is attached, since it adds the canvas and children to
// node(). Begin relies on the nodes made there.
AdBreak* AdBreak::Create() {
    engine::Node* node = engine::Node::Create("AdBreak");
    engine::Node::DontDestroyOnLoad(node);
    auto* adBreak = node->AddComponent<AdBreak>();
    adBreak->Build();
    return adBreak;
}

void AdBreak::Build() {
    auto* canvas = node()->AddComponent<engine::ui::Canvas>();
    canvas->renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
    canvas->overrideSorting = true;
    canvas->sortingLayer = kSortingLayer;
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = node()->AddComponent<engine::ui::CanvasScaler>();
    // Sizes and offsets in this tree are in units of this reference resolution, not in screen
    // pixels.
    scaler->referenceResolution = {1440, 2560};
    RectTransform::Ensure(node());

    m_banner = Placeholder(node(), "BannerPlaceholder", "广告位");
    m_native = Placeholder(node(), "NativePlaceholder", "AD 广告位");

    m_shade = engine::Node::Create("Shade", node());
    RectTransform::Ensure(m_shade).Stretch();
    m_shade->AddComponent<engine::ui::Image>()->color = kShade;  // takes the touches beneath

    m_card = AddBox(m_shade, "Card", kCard, {1100, 1500}, 60);
    engine::Node* video =
        AddBox(m_card, "Video", engine::Color{0.2f, 0.2f, 0.25f, 1.0f}, {960, 800}, 30);
    RectTransform::Of(video)->SetAnchoredPosition({0, 180});
    AddText(video, "Label", "AD\n激励视频", 96, engine::Color::White());

    engine::Node* countdown = engine::Node::Create("Countdown", m_card);
    RectTransform& countdownRect = RectTransform::Ensure(countdown);
    countdownRect.SetSizeDelta({1000, 120});
    countdownRect.SetAnchoredPosition({0, -390});
    m_countdown = countdown->AddComponent<engine::ui::Text>();
    m_countdown->fontSize = 64;
    m_countdown->color = kBrown;

    m_close = AddBox(m_card, "CloseButton", kRed, {520, 150}, 75);
    RectTransform::Of(m_close)->SetAnchoredPosition({0, -600});
    AddText(m_close, "Label", "关闭（放弃奖励）", 52, engine::Color::White());
    m_close->AddComponent<engine::ui::Button>()->AddOnClick(
        engine::Action::Bind<&AdBreak::Close>(this));

    // Deactivating the shade hides the card, countdown and close button with it, as they are its
    // descendants.
    m_shade->SetActive(false);
}

// When refused, the new handler is dropped without being called, and the running break keeps its
// own. The duration is read here, so changing countdownSeconds during a break affects only the
// next one.
bool AdBreak::Begin(std::function<void(bool granted)> onEnd) {
    if (showing()) {
        return false;
    }
    m_onEnd = std::move(onEnd);
    m_left = countdownSeconds;
    ShowCountdown();
    m_shade->SetActive(true);
    return true;
}

void AdBreak::Close() {
    if (showing()) {
        End(false);
    }
}

// The null check lets this be asked before Build has made the shade.
bool AdBreak::showing() const {
    return m_shade != nullptr && m_shade->activeSelf();
}

int AdBreak::secondsLeft() const {
    // Rounds up, so 4.2 seconds left shows as 5. Taking off 1e-9 first keeps a rounding remainder
    // such as 3.0000000005 from showing as 4, and the max keeps an overrun from going negative.
    return static_cast<int>(std::ceil(std::max(0.0, m_left) - 1e-9));
}

void AdBreak::Update() {
    if (!showing()) {
        return;
    }
    m_left -= engine::Time::Current().deltaTime;
    // Uses the same tolerance as secondsLeft, so the break ends with the reward in the very update
    // where the card would have shown 0.
    if (m_left <= 1e-9) {
        End(true);
        return;
    }
    ShowCountdown();
}

void AdBreak::ShowCountdown() {
    m_countdown->SetText(std::to_string(secondsLeft()) + " 秒后获得奖励");
}

void AdBreak::End(bool granted) {
    // The shade is hidden first so that showing() is already false when the handler runs;
    // otherwise a Begin from inside it would be refused. Emptying m_onEnd before the call likewise
    // keeps the handler of that new break from being wiped.
    m_shade->SetActive(false);
    // The handler may begin the next break.
    if (auto onEnd = std::exchange(m_onEnd, {})) {
        onEnd(granted);
    }
}

void AdBreak::ShowBox(Box which, engine::Rect pixels) {
    engine::Node* node = box(which);
    // Converts screen pixels to canvas units: at a scale of 0.5, a box 360 pixels wide becomes 720
    // units. The scale is read only at this moment, so after it changes the box needs another call
    // to match its pixels again.
    const float scale = engine::ui::Canvas::RootOf(this->node())->scaleFactor();
    RectTransform* rect = RectTransform::Of(node);
    rect->SetAnchoredPosition({pixels.x / scale, pixels.y / scale});
    rect->SetSizeDelta({pixels.width / scale, pixels.height / scale});
    node->SetActive(true);
}

void AdBreak::HideBox(Box which) {
    box(which)->SetActive(false);
}

bool AdBreak::boxShown(Box which) const {
    return box(which)->activeSelf();
}

}  // namespace colorgame
