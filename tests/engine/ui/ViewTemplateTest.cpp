/*
 * Turns JSON view templates into node trees and checks both the trees and the wording of the
 * errors. Text goes through ViewTemplate's Parse, or LoadFile for a file, then ViewBuilder's Build
 * makes nodes under the canvas, and ViewBinder looks widgets up by node name. A failure at any of
 * these stages is expected as a TemplateError that says where the trouble is. The palette is set
 * on ViewBuilder itself, so it has to be there before a template that names its colours is built.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

struct ViewTemplateTest : ::testing::Test, testing::UiFixture {
    // Wraps a root node in the outer object a template needs. The name given here, "Demo", is what
    // the error paths in the tests begin with.
    std::shared_ptr<const ViewTemplate> Parse(const std::string& root) {
        return ViewTemplate::Parse(R"({"name": "Demo", "root": )" + root + "}", "Demo.json");
    }
    // Parsing and building share one try block, so a case need not say which of them refuses it. A
    // template that builds gives an empty string, in which no expected mention is found, so the
    // case fails.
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
    // The pointer from Parse is a temporary that ends with this statement; the checks below look
    // at the built nodes after it is gone.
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
    // The stretched root is as tall as the canvas, so its bottom edge is at -1280, and "pos" is
    // added to that: -1220.
    EXPECT_FLOAT_EQ(btn->localPosition().y, -1280 + 60);
    auto* image = btn->GetComponent<Image>();
    EXPECT_EQ(image->color, Color::FromBytes(0xE8, 0x45, 0x3C));
    // "target" is given as a node name and has to end up as the Image on that node, here the
    // button's own.
    EXPECT_EQ(btn->GetComponent<Button>()->targetGraphic.Get(), image);
    EXPECT_EQ(root->FindDeep("Label")->GetComponent<Text>()->alignment, TextAnchor::MiddleLeft);
    EXPECT_FALSE(root->Find("Hidden")->activeSelf());

    // The copy keeps its name, so root now has two children called "Btn"; the checks therefore go
    // through the returned pointer and not through Find.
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
    // A path is the template's name followed by the node names from the root down, as in Demo/R/A,
    // then the widget kind where a widget is at fault.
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
        {R"({"name": "R", "children": [{"name": "T", "widgets": [{"kind": "Text", "size": 0}]}]})",
         "Demo/R/T Text: a text size is 1 to 1024"},
        {R"({"name": "R", "widgets": [{"kind": "Text", "size": 5000}]})",
         "a text size is 1 to 1024"},
    };
    // The mention is searched for inside the message, so wording around it may change without
    // breaking a case.
    for (const Case& c : cases) {
        EXPECT_NE(BuildError(c.root).find(c.mention), std::string::npos)
            << c.root << " -> " << BuildError(c.root);
    }
    // Broken JSON and valid JSON without a "root" have to surface as the same exception type, so a
    // caller needs one handler for both.
    EXPECT_THROW(ViewTemplate::Parse("{not json", "X.json"), TemplateError);
    EXPECT_THROW(ViewTemplate::Parse(R"({"name": "X"})", "X.json"), TemplateError);
}

// Hostile templates: nesting that would overflow the builder's stack, and a file far larger
// than any view, are refused with the template's name before anything is built.
TEST_F(ViewTemplateTest, DeepOrHugeTemplatesAreRefused) {
    std::string deep;
    for (int i = 0; i < 20000; ++i) {
        // Each pass opens an object and an array, so 20,000 nodes make about 40,000 levels of
        // JSON.
        deep += R"({"name": "n", "children": [)";
    }
    deep += std::string(20000, ']');
    try {
        ViewTemplate::Parse(R"({"name": "Deep", "root": )" + deep + "}", "Deep.json");
        ADD_FAILURE() << "a template nested 20,000 deep was taken";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("Deep.json: nested deeper than"), std::string::npos)
            << e.what();
    }
    const std::string path = ::testing::TempDir() + "/Huge.json";
    {
        // The padding alone is as long as the limit, so the JSON around it takes the file just
        // over. The stream lives in its own block so that it is flushed and closed before LoadFile
        // reads the file.
        std::ofstream out(path, std::ios::binary);
        out << R"({"name": "Huge", "root": {"name": "R", "pad": ")"
            << std::string(ViewTemplate::kMaxFileBytes, 'x') << R"("}})";
    }
    try {
        ViewTemplate::LoadFile(path);
        ADD_FAILURE() << "a template larger than the limit was read";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("Huge.json"), std::string::npos) << e.what();
    }
    // Reached after a failed check as well, since ADD_FAILURE and EXPECT_NE do not leave the test.
    std::remove(path.c_str());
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
    // The node exists but carries a Text and no Button: a wrong widget type is an error just like
    // a missing node, not a null result.
    EXPECT_THROW(binder.Require<Button>("Title"), TemplateError);
}

}  // namespace
}  // namespace engine::ui
