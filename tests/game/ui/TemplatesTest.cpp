/*
 * Checks the view templates on disk: each must parse, those whose kinds are registered here must
 * also build, and two light buttons must have readable labels. The helpers search the raw JSON
 * tree rather than built nodes, so the colour check needs no panel. It finds a button by name,
 * takes its first image and text, gathers the image's colours and compares luminances. Both tests
 * load the palette before they build views or parse colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/account/tips/Tips.h"
#include "tests/game/ui/PanelTestSupport.h"

namespace paneltest {
namespace {

// Walks the whole tree and gathers kinds into one set, so repeats count once. A widget can carry a
// node tree of its own under "cell"; that is walked too, so a kind used only inside a cell is
// still found.
void CollectKinds(const nlohmann::json& node, std::set<std::string>& kinds) {
    for (const auto& widget : node.value("widgets", nlohmann::json::array())) {
        kinds.insert(widget.value("kind", ""));
        if (widget.contains("cell")) {
            CollectKinds(widget["cell"], kinds);
        }
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        CollectKinds(child, kinds);
    }
}

// Depth first, the node itself before its children, so the first match in document order wins. The
// result points into the given JSON, which must outlive it; null means no node has the name.
const nlohmann::json* FindNode(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) {
        return &node;
    }
    const auto children = node.find("children");
    if (children == node.end()) {
        return nullptr;
    }
    for (const auto& child : *children) {
        if (const nlohmann::json* found = FindNode(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Looks at the node's own widgets before going down, so a button's own image is found before one
// on a child. Trees under "cell" are not searched.
const nlohmann::json* FindWidget(const nlohmann::json& node, const std::string& kind) {
    // Pointers into the template itself, so no defaulted copies of the arrays.
    if (const auto widgets = node.find("widgets"); widgets != node.end()) {
        for (const auto& widget : *widgets) {
            if (widget.value("kind", "") == kind) {
                return &widget;
            }
        }
    }
    const auto children = node.find("children");
    if (children == node.end()) {
        return nullptr;
    }
    for (const auto& child : *children) {
        if (const nlohmann::json* found = FindWidget(child, kind)) {
            return found;
        }
    }
    return nullptr;
}

// Relative luminance as WCAG defines it, for channels from 0 to 1: each is made linear, then
// weighted. Black gives 0 and white gives 1.
double Luminance(const engine::Color& c) {
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The lighter colour goes on top, so the order of arguments does not matter. Equal colours give 1,
// and black on white gives 1.05 / 0.05 = 21.
double Contrast(const engine::Color& a, const engine::Color& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours an image widget shows: its own colour, or the opaque fills of its sprite's source.
std::vector<engine::Color> ImageColours(const nlohmann::json& image) {
    if (!image.contains("sprite")) {
        return {engine::ui::ViewBuilder::ParseColor(image.at("color"), "image")};
    }
    const std::string sprite = image.at("sprite");
    const auto svg =
        std::filesystem::path(engine::ui::AssetsDirectory()) / "atlas" / (sprite + ".svg");
    // A file that cannot be opened reads as empty text and yields no colours, which the caller
    // reports through its check for an empty list.
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<engine::Color> colours;
    // The second group matches when a fill-opacity follows the fill directly, and such fills are
    // left out below: fill="#FFFFFF" alone counts, while fill="#000000" fill-opacity="0.2" does
    // not.
    const std::regex fill(R"re(fill="(#[0-9A-Fa-f]{6})"(\s+fill-opacity)?)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), fill);
         it != std::sregex_iterator(); ++it) {
        if (!(*it)[2].matched) {
            colours.push_back(engine::ui::ViewBuilder::ParseColor((*it)[1].str(), svg.string()));
        }
    }
    return colours;
}

// Every view template in assets/ui reads, and builds and binds to its controller. A template
// of a panel library this test does not link (its kinds are unknown here) is only read; that
// library checks its own.
TEST(TemplatesTest, EveryTemplateLoadsAndBinds) {
    engine::World world;
    // Kinds have to be registered before the loop, since both HasKind and BuildView depend on
    // them.
    RegisterUiKinds();
    RegisterTipsKinds();
    PanelViewLoader::LoadPalette();
    const std::filesystem::path dir = std::filesystem::path(engine::ui::AssetsDirectory()) / "ui";
    // Stays false if the folder holds no templates, so the test cannot pass without having checked
    // one.
    bool any = false;
    engine::Node* parent = engine::Node::Create("parent");
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "palette") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        any = true;
        std::shared_ptr<const engine::ui::ViewTemplate> view;
        ASSERT_NO_THROW(view = engine::ui::ViewTemplate::LoadFile(entry.path().string()));
        // The loader finds a panel's view by file name; other files are drafts and only read.
        const std::string stem = entry.path().stem().string();
        if (std::find(std::begin(UIConst::All), std::end(UIConst::All), stem) !=
            std::end(UIConst::All)) {
            EXPECT_EQ(view->name, stem);
        }
        EXPECT_EQ(view->root().value("name", ""), view->name);
        std::set<std::string> kinds;
        CollectKinds(view->root(), kinds);
        // One unknown controller or widget kind is enough to leave the build step out.
        bool known = UIBasePanelCtrl::HasKind(view->controller);
        for (const std::string& kind : kinds) {
            known = known && engine::ui::ViewBuilder::HasKind(kind);
        }
        if (known) {
            EXPECT_NO_THROW(UIBasePanel::BuildView(*view, parent));
        }
    }
    EXPECT_TRUE(any);
}

// Labels on light buttons stay readable: at least 4.5:1 against every face colour.
TEST(TemplatesTest, LightButtonLabelsContrastWithTheirButtons) {
    engine::World world;
    PanelViewLoader::LoadPalette();
    const struct {
        const char* view;
        const char* button;
    } cases[] = {{"TovikLoading", "NoAgreeBtn"}, {"PicShowPanel", "DeleteBtn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.view) + "/" + c.button);
        const auto view = engine::ui::ViewTemplate::LoadFile(
            (std::filesystem::path(engine::ui::AssetsDirectory()) / "ui" /
             (std::string(c.view) + ".json"))
                .string());
        const nlohmann::json* button = FindNode(view->root(), c.button);
        ASSERT_NE(button, nullptr);
        const nlohmann::json* image = FindWidget(*button, "Image");
        const nlohmann::json* label = FindWidget(*button, "Text");
        // Fatal, because both pointers are dereferenced below.
        ASSERT_TRUE(image && label);
        const engine::Color text = engine::ui::ViewBuilder::ParseColor(label->at("color"), "label");
        const auto faces = ImageColours(*image);
        ASSERT_FALSE(faces.empty());
        // Each fill must pass by itself, so a face with several colours is judged by its worst
        // one.
        for (const engine::Color& face : faces) {
            EXPECT_GE(Contrast(text, face), 4.5);
        }
    }
}

}  // namespace
}  // namespace paneltest
