#pragma once
// Single-line text entry. A tap focuses it (the event system then sends it keyboard text and
// IME composition); it shows its text, or its placeholder while empty and unfocused, with a
// caret while focused. Enter or a tap elsewhere ends the edit.

#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric };

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters; 0 is unlimited

    const std::string& text() const { return m_text; }
    // Filtered and cut to the limit; value-changed handlers run when it changes.
    void SetText(const std::string& text);
    bool isFocused() const { return m_focused; }
    void AddOnValueChanged(const Delegate<void(const std::string&)>& h) {
        m_onValueChanged.push_back(h);
    }
    void AddOnEndEdit(const Delegate<void(const std::string&)>& h) { m_onEndEdit.push_back(h); }

    // From the event system.
    void OnFocusChanged(bool focused);
    void InsertText(const std::string& utf8);
    void SetComposition(const std::string& utf8);
    void Backspace();
    void EndEdit();

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEvent(PointerEventKind kind, PointerEventData& data) override;

protected:
    void Start() override { UpdateLabel(); }

private:
    void UpdateLabel();
    std::string Filter(const std::string& utf8) const;

    std::string m_text;
    std::string m_composition;
    bool m_focused = false;
    std::vector<Delegate<void(const std::string&)>> m_onValueChanged;
    std::vector<Delegate<void(const std::string&)>> m_onEndEdit;
};

}  // namespace engine::ui
