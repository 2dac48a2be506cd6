// Pictures the page takes: the name it gives, the base64 it sends them in, and the file written
// in the Pictures folder, never over another one and never anything but a PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "picture_file.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// The smallest PNG there is (1 x 1), as the page's canvas would send it, and its bytes' start.
const char* kPngBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PictureFileTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("kelvo-picture-" + std::string(info->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST(PictureName, PlainPngNamesOnly) {
    for (const char* ok : {"kelvo-Sunny-Coast-1-02-35-20260301-141500.png", "a.png", "x_1.v2.png"})
        EXPECT_TRUE(isPictureName(ok)) << ok;
    const std::string tooLong = std::string(117, 'a') + ".png";
    for (const std::string& bad : std::initializer_list<std::string>{"", ".png", "a.PNG", "a.png ", "a/b.png", "a\\b.png", "../a.png",
                                  "-a.png", "a:b.png", "a.json", "caf\xC3\xA9.png", tooLong})
        EXPECT_FALSE(isPictureName(bad)) << bad;
    EXPECT_TRUE(isPictureName(tooLong.substr(1)));
}

TEST(Base64, DecodesTheStandardAlphabetWithItsPaddingAndNothingElse) {
    const struct {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", std::string()},
        {"TWFu", std::string("Man")},
        {"TWE=", std::string("Ma")},
        {"TQ==", std::string("M")},
        {"+/+/", std::string("\xfb\xff\xbf")},
        {"AAAA", std::string(3, '\0')},
        {"TWF", std::nullopt},        // not whole groups
        {"TW=u", std::nullopt},       // padding inside
        {"=TWF", std::nullopt},
        {"TQ=a", std::nullopt},
        {"T===", std::nullopt},
        {"TR==", std::nullopt},       // leftover bits set: another text for "M"
        {"TWF=", std::nullopt},
        {"TW u", std::nullopt},       // no spaces or line breaks
        {"TWFu\n", std::nullopt},
        {"TW-_", std::nullopt},       // the URL alphabet is another one
        {"data:image/png;base64,TWFu", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeBase64(c.text), c.bytes);
    }
}

TEST_F(PictureFileTest, WritesTheBytesToANewFileInAFolderMadeForIt) {
    const auto folder = dir_ / "Pictures" / "deeper";
    auto first = writePicture(folder, "shot.png", kPngBase64);
    ASSERT_EQ(first.error, "");
    EXPECT_EQ(first.path, folder / "shot.png");
    const std::string bytes = slurp(first.path);
    EXPECT_EQ(bytes.size(), 70u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(*decodeBase64(kPngBase64), bytes);
    // The same name again: beside it, never over it.
    auto second = writePicture(folder, "shot.png", kPngBase64);
    ASSERT_EQ(second.error, "");
    EXPECT_EQ(second.path, folder / "shot-2.png");
    EXPECT_EQ(slurp(folder / "shot.png"), bytes);
}

TEST_F(PictureFileTest, RefusesAnythingButAPngUnderAPlainName) {
    const struct {
        const char* name;
        std::string base64;
        const char* error;
    } cases[] = {
        {"../out.png", kPngBase64, "not a plain .png file name"},
        {"out.exe", kPngBase64, "not a plain .png file name"},
        {"out.png", "not base64!", "the picture is not base64 text"},
        {"out.png", "TWFu", "the picture is not a PNG"},  // "Man"
        {"out.png", "", "the picture is not a PNG"},
        {"out.png", std::string(kMaxPictureBytes / 3 * 4 + 8, 'A'), "the picture is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name).append(1, ' ').append(c.base64, 0, 20));
        auto r = writePicture(dir_ / "Pictures", c.name, c.base64);
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.path.empty());
    }
    EXPECT_FALSE(fs::exists(dir_ / "Pictures")) << "nothing is made for a refused picture";
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "out.png"));
}

}  // namespace
}  // namespace kelvo
