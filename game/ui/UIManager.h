#pragma once
// The panel manager: one panel object per type for the whole run, made on first open; a stack
// of open panels (topmost last) that also sets their drawing orders 5 apart; the one shared
// dimming mask behind the topmost masked panel; the UI camera and the two roots that hold the
// open and the closed views.

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/framework/core/Singleton.h"
#include "game/ui/UIBasePanel.h"

class UIManager : public Singleton<UIManager> {
public:
    static constexpr int Step = 5;

    engine::Ref<engine::Camera> m_UICamera;
    engine::Ref<engine::ui::Image> m_Mask;
    engine::Ref<engine::Node> m_2DUIRoot;
    engine::Ref<engine::Node> m_DisUIRoot;
    std::vector<UIBasePanel*> m_BasePanels;
    std::map<std::type_index, std::unique_ptr<UIBasePanel>> m_PanelDics;

    UIManager();
    ~UIManager() override;

    // Opens the panel of type T, making it on first use (it then opens once its view has
    // loaded; opens asked for meanwhile are queued and run after that first one).
    template <typename T>
    T* OpenPanel(UIOpenParam param = nullptr) {
        auto it = m_PanelDics.find(std::type_index(typeid(T)));
        if (it != m_PanelDics.end()) {
            it->second->RequestOpen(std::move(param));
            return static_cast<T*>(it->second.get());
        }
        auto panel = std::make_unique<T>(std::move(param));
        T* raw = panel.get();
        m_PanelDics[std::type_index(typeid(T))] = std::move(panel);
        return raw;
    }

    template <typename T>
    T* GetPanel() const {
        auto it = m_PanelDics.find(std::type_index(typeid(T)));
        return it == m_PanelDics.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    template <typename T>
    bool isObjOpen() const {
        T* panel = GetPanel<T>();
        const bool open = panel && panel->gameObject() && panel->gameObject()->activeSelf();
        LogOpen(open);
        return open;
    }

    bool IsOpen(const UIBasePanel* panel) const;
    void PushPanel(UIBasePanel* panel);
    void PopPanel(UIBasePanel* panel);
    UIBasePanel* GetTopPanel() const;
    int GetPlayerIndex() const;
    void SetMask(engine::Node* parent);
    engine::Camera* GetCamera() const { return m_UICamera.Get(); }

    // The layer numbers of the open and the closed views.
    static int LayerUI2D();
    static int LayerDisUI();

protected:
    void Awake() override;

private:
    static void LogOpen(bool open);
};
