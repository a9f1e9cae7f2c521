#pragma once
// A text widget: rich text laid out in its rect (wrapped at the rect's width unless wrapping is
// off), aligned by `alignment`, with an optional outline. fitWidth / fitHeight size the rect to
// the text, like a content-size fitter. Needs the World's text backend; without one it draws
// nothing and reports a zero preferred size.

#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool richText = true;
    bool wrap = true;
    bool fitWidth = false;
    bool fitHeight = false;
    float outline = 0.0f;
    Color outlineColor = Color::Black();

    // The unwrapped width and the height at the rect's width.
    float preferredWidth() const;
    float preferredHeight() const;
    // Applies fitWidth / fitHeight now (the canvas does it before each draw).
    void FitToContent();

    void Populate(UIGeometry& out) override;
    std::shared_ptr<Material> DrawMaterial() override;

private:
    TextSettings Settings(float width, float height) const;
    std::string m_text;
};

}  // namespace engine::ui
