#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/framework/utils/Tools.h"
#include "tests/game/framework/utils/ToolsFixture.h"

using ToolsFilesTest = ToolsFixture;

TEST_F(ToolsFilesTest, PathHelpers) {
    EXPECT_EQ(Tools::WebLocalPath(), "file://" + dataDir);
    EXPECT_EQ(Tools::ReplaceFileStart("file:///data/a.txt"), "/data/a.txt");
    // The prefix is removed only at the very start of the path.
    EXPECT_EQ(Tools::ReplaceFileStart("/data/file://x"), "/data/file://x");
    struct Case {
        const char* path;
        const char* name;
        const char* directory;
    };
    // Backslashes count as separators and come back as "/". A file directly under the root keeps
    // "/" as its directory.
    for (const auto& c : {Case{"file:///data/pics/a.png", "a.png", "/data/pics"},
                          Case{"C:\\pics\\b.jvg", "b.jvg", "C:/pics"}, Case{"c.txt", "c.txt", ""},
                          Case{"/c.txt", "c.txt", "/"}, Case{"dir/", "", "dir"}}) {
        EXPECT_EQ(Tools::GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(Tools::GetFileDirectory(c.path), c.directory) << c.path;
    }
}

TEST_F(ToolsFilesTest, WriteReadReplaceAndDelete) {
    std::string path = Tools::WebLocalPath() + "/gamedb/sub/db_x.dat";
    EXPECT_FALSE(Tools::FileExists(path));
    EXPECT_EQ(Tools::StreamReader(path), "");

    // The folders gamedb/sub do not exist yet, so the write has to create them. The second text is
    // shorter, so an overwrite without truncation would leave a tail.
    Tools::StreamWriter(path, "第一版 longer text");
    EXPECT_TRUE(Tools::FileExists(path));
    Tools::StreamWriter(path, "第二版");
    EXPECT_EQ(Tools::StreamReader(path), "第二版");

    // Bytes are stored as given, hence size 6. Reading as text drops the three-byte UTF-8 mark and
    // replaces the invalid 0xFF.
    Tools::StreamWriter(path, std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF, 'h', 'i', 0xFF});
    EXPECT_EQ(std::filesystem::file_size(Tools::ReplaceFileStart(path)), 6u);
    EXPECT_EQ(Tools::StreamReader(path), "hi\xEF\xBF\xBD");

    Tools::FileDelete(path);
    EXPECT_FALSE(Tools::FileExists(path));
    Tools::FileDelete(path);  // already gone: silent
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ToolsFilesTest, FailuresAreLoggedNotThrown) {
    EXPECT_FALSE(Tools::FileExists(dataDir));  // a folder is not a file
    EXPECT_EQ(Tools::StreamReader(dataDir), "");

    Tools::StreamWriter(dataDir + "/plain", "x");
    std::string blocked = dataDir + "/plain/under/file.txt";  // parent is a file
    Tools::StreamWriter(blocked, "y");
    Tools::StreamWriter(blocked, std::vector<std::uint8_t>{1, 2});
    auto errors = log.Texts(LogLevel::Error);
    // One error for each blocked write; reading the folder above added none.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("文件写入失败:" + blocked + " Error:", 0), 0u) << errors[0];
    EXPECT_EQ(Tools::StreamReader(dataDir + "/plain"), "x");
}
