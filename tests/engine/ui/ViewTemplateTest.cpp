#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

struct ViewTemplateTest : ::testing::Test, testing::UiFixture {
    std::shared_ptr<const ViewTemplate> Parse(const std::string& root) {
        return ViewTemplate::Parse(R"({"name": "Demo", "root": )" + root + "}", "Demo.json");
    }
    std::string BuildError(const std::string& root) {
        try {
            ViewBuilder::Build(*Parse(root), canvasNode);
        } catch (const TemplateError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ViewTemplateTest, BuildsNodesWidgetsAndReferences) {
    ViewBuilder::SetPalette(nlohmann::json{{"red", "#E8453C"}});
    Node* root = ViewBuilder::Build(*Parse(R"({
        "name": "Root", "rect": {"anchor": "stretch"},
        "children": [
          {"name": "Btn", "rect": {"anchor": "bottom", "size": [400, 120], "pos": [0, 60]},
           "widgets": [{"kind": "Image", "color": "@red", "radius": 60}, {"kind": "Button", "target": "Btn"}],
           "children": [{"name": "Label", "rect": {"anchor": "stretch"},
                         "widgets": [{"kind": "Text", "text": "确定", "size": 50, "align": "left"}]}]},
          {"name": "Hidden", "active": false}
        ]})"),
                                    canvasNode);
    UISystem::Current().LayoutAll();
    Node* btn = root->Find("Btn");
    ASSERT_NE(btn, nullptr);
    EXPECT_FLOAT_EQ(btn->localPosition().y, -1280 + 60);
    auto* image = btn->GetComponent<Image>();
    EXPECT_EQ(image->color, Color::FromBytes(0xE8, 0x45, 0x3C));
    EXPECT_EQ(btn->GetComponent<Button>()->targetGraphic.Get(), image);
    EXPECT_EQ(root->FindDeep("Label")->GetComponent<Text>()->alignment, TextAnchor::MiddleLeft);
    EXPECT_FALSE(root->Find("Hidden")->activeSelf());

    Node* copy = ViewBuilder::Instantiate(btn, root);
    EXPECT_EQ(copy->name(), "Btn");
    EXPECT_NE(copy->FindDeep("Label"), nullptr);
    EXPECT_NE(copy->GetComponent<Button>(), nullptr);
}

TEST_F(ViewTemplateTest, BadTemplatesNameWhereTheyWentWrong) {
    struct Case {
        const char* root;
        const char* mention;
    };
    const Case cases[] = {
        {R"({"name": "R", "children": [{"name": "A", "widgets": [{"kind": "Sparkle"}]}]})",
         "Demo/R/A: unknown widget kind \"Sparkle\""},
        {R"({"name": "R", "widgets": [{"kind": "Slider", "fill": "Nowhere"}]})",
         "fill \"Nowhere\""},
        {R"({"name": "R", "widgets": [{"kind": "Image", "color": "teal"}]})",
         "Demo/R Image: a colour"},
        {R"({"name": "R", "rect": {"anchor": "sideways"}})", "unknown anchor"},
        {R"({"children": []})", "every node needs a \"name\""},
        {R"({"name": "R", "rect": {"size": "big"}})", "Demo/R size"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(BuildError(c.root).find(c.mention), std::string::npos)
            << c.root << " -> " << BuildError(c.root);
    }
    EXPECT_THROW(ViewTemplate::Parse("{not json", "X.json"), TemplateError);
    EXPECT_THROW(ViewTemplate::Parse(R"({"name": "X"})", "X.json"), TemplateError);
}

TEST_F(ViewTemplateTest, BinderNamesThePanelAndTheMissingNode) {
    Node* root = ViewBuilder::Build(
        *Parse(R"({"name": "R", "children": [{"name": "Title", "widgets": [{"kind": "Text"}]}]})"),
        canvasNode);
    ViewBinder binder(root, "DemoPanel");
    EXPECT_NE(binder.Require<Text>("Title"), nullptr);
    try {
        binder.Require<Text>("OkBtn");
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_STREQ(e.what(), "view DemoPanel: node \"OkBtn\" is missing");
    }
    EXPECT_THROW(binder.Require<Button>("Title"), TemplateError);
}

}  // namespace
}  // namespace engine::ui
