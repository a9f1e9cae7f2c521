#pragma once
// A bare palette for the authoring entry: one cell per unfinished colour below the picture,
// drawn as scene quads with the colour's number. Tapping a cell selects its colour; a finished
// colour's cell goes away and the next cell is selected.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class PaintRoot;
struct GroupInfo;

class PaintDevPalette : public engine::Component {
public:
    void Init(PaintRoot* paint, engine::Camera* camera);
    // Selects a group by index (-1 or a finished one: nothing).
    void Select(int group);
    // A tap on a cell selects it and is claimed.
    bool Claim(engine::Vector2 screen);

protected:
    void OnDestroy() override;

private:
    struct Cell {
        int group = -1;
        engine::Ref<engine::Node> node;
        engine::Vector3 centre;
    };
    void OnDone(int num, GroupInfo* group);
    void Layout();

    PaintRoot* m_paint = nullptr;
    engine::Camera* m_camera = nullptr;
    std::vector<Cell> m_cells;
    int m_selected = -1;
};
