/*
 * Keeps the typed text, the pending IME composition and the focus flag, and redraws the label
 * whenever one of them changes. Clicks ask the event system for focus, while edits such as
 * InsertText and Backspace build a new string and pass it to SetText, which filters it and tells
 * the handlers.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Byte length of the UTF-8 character starting with this byte.
std::size_t CharLength(unsigned char lead) {
    // Stray continuation bytes and invalid leads count as 1, so loops stepping by this length
    // always advance.
    return lead < 0x80           ? 1
           : (lead >> 5) == 0x6  ? 2
           : (lead >> 4) == 0xE  ? 3
           : (lead >> 3) == 0x1E ? 4
                                 : 1;
}
std::size_t CountChars(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += CharLength(static_cast<unsigned char>(s[i]))) {
        ++n;
    }
    return n;
}
}  // namespace

// The text already in m_text counts towards the limit and rules out a leading minus; SetText
// empties it before calling. With a limit of 3 and "ab" present, "cde" yields "c". Rejected
// characters are skipped without using up the limit.
std::string InputField::Filter(const std::string& utf8) const {
    std::string out;
    std::size_t count = CountChars(m_text);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len =
            std::min(CharLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        bool ok = c >= 0x20 && c != 0x7F;
        if (contentType == ContentType::IntegerNumber) {
            ok = len == 1 && (std::isdigit(c) || (c == '-' && m_text.empty() && out.empty()));
        } else if (contentType == ContentType::Alphanumeric) {
            ok = len == 1 && std::isalnum(c);
        }
        if (ok) {
            if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) {
                break;
            }
            out.append(utf8, i, len);
            ++count;
        }
        i += len;
    }
    return out;
}

void InputField::SetText(const std::string& text) {
    const std::string old = m_text;
    m_text.clear();
    m_text = Filter(text);
    UpdateLabel();
    if (m_text != old) {
        // Iterating over a copy lets a handler add another handler without invalidating the loop.
        const auto handlers = m_onValueChanged;
        for (const auto& h : handlers) {
            if (h) {
                h(m_text);
            }
        }
    }
}

void InputField::OnFocusChanged(bool focused) {
    // End-edit handlers run only on the change from focused to unfocused, after the flag and label
    // are updated. Unfinished composition is dropped, not added to the text.
    const bool ending = m_focused && !focused;
    m_focused = focused;
    m_composition.clear();
    UpdateLabel();
    if (ending) {
        const auto handlers = m_onEndEdit;
        for (const auto& h : handlers) {
            if (h) {
                h(m_text);
            }
        }
    }
}

void InputField::InsertText(const std::string& utf8) {
    // Cleared first, or the label would show the composition after the text that replaces it.
    m_composition.clear();
    SetText(m_text + Filter(utf8));
}

void InputField::SetComposition(const std::string& utf8) {
    m_composition = utf8;
    UpdateLabel();
}

void InputField::Backspace() {
    if (m_text.empty()) {
        return;
    }
    std::size_t i = m_text.size() - 1;
    // Steps back over continuation bytes to the lead byte, so a two-byte character such as C3 A9
    // goes as a whole.
    while (i > 0 && (static_cast<unsigned char>(m_text[i]) & 0xC0) == 0x80) {
        --i;
    }
    SetText(m_text.substr(0, i));
}

void InputField::EndEdit() {
    OnFocusChanged(false);
}

void InputField::UpdateLabel() {
    // The composition and caret exist only in the label; text() returns neither.
    if (Text* label = textComponent.Get()) {
        label->SetText(m_text + m_composition + (m_focused ? "|" : ""));
    }
    if (Text* hint = placeholder.Get()) {
        hint->SetEnabled(m_text.empty() && m_composition.empty() && !m_focused);
    }
}

bool InputField::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::HandlesPointer(kind);
}

void InputField::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    if (kind == PointerEventKind::Click) {
        if (interactable()) {
            EventSystem::Current().SetFocus(this);
        }
        return;
    }
    Selectable::OnPointerEvent(kind, data);
}

}  // namespace engine::ui
