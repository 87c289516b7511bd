/*
 * Checks picture headers on hand-built bytes, then downloads pictures for a hidden image on a
 * headless host. In the download test, File writes bytes to a temporary directory and returns
 * their URL, Download runs the routine on the owner, and the outcome is read from the image's
 * sprite name. That name is also the key to the bytes kept for a runtime sprite, which shows when
 * a picture is released.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PictureHeader.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SpriteInfo.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/web/Web.h"
#include "services/PromoPicture.h"

namespace Lumora::Testing {
namespace {

namespace fs = std::filesystem;

// Most significant byte first, the order PNG uses: 4096 is 0x1000 and becomes 00 00 10 00. Each
// cast keeps the low eight bits.
std::string Be32(unsigned value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The start of a PNG up to its declared size: enough for the check, which never decodes.
std::string PngHead(unsigned width, unsigned height) {
    // 13 is the length of the IHDR data: four bytes of width, four of height and the five below.
    // The explicit lengths keep zero bytes, at which a plain C string would end. The result is 29
    // bytes long.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
           std::string("\x08\x02\x00\x00\x00", 5);
}

// A JPEG's start marker, an APP0 segment to walk past, then a baseline frame header.
std::string JpegHead(int width, int height) {
    // The segment length 00 06 counts its own two bytes and the four of "JFIF", so the next marker
    // starts right after them.
    std::string bytes("\xFF\xD8\xFF\xE0\x00\x06JFIF", 10);
    // The frame length 0x11 is 17: two bytes for itself, one for the precision, four for the size
    // and ten more, which the filler below covers.
    bytes += std::string("\xFF\xC0\x00\x11\x08", 5);
    // JPEG puts the height before the width. For 1080 by 1920 the bytes are 07 80 04 38.
    bytes += {static_cast<char>(height >> 8), static_cast<char>(height), static_cast<char>(width >> 8),
              static_cast<char>(width)};
    bytes += std::string(12, '\x01');
    return bytes;
}

// A file that cannot be opened yields an empty string, which then fails the caller's checks.
// Binary mode keeps the bytes unchanged.
std::string FixturePicture(const char* name) {
    std::ifstream in(std::string(LUMORA_SOURCE_DIR "/tests/crosspromo/pictures/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PictureCheck, AcceptsOnlyWholePicturesOfASizeTheGameShows) {
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
        int width = 0;
        int height = 0;
    };
    // 4096 by 1024 passes while 4096 by 4096 fails, so the area is limited as well as the side.
    // The cut at 18 bytes falls inside the width: 8 of signature, 4 of length, 4 of name, 2 of
    // width. The last case has a good header of 29 bytes and exceeds the byte limit by just that
    // much.
    const Case cases[] = {
        {"a real PNG", FixturePicture("orange.png"), true, 64, 64},
        {"a JPEG header after an APP0 segment", JpegHead(1080, 1920), true, 1080, 1920},
        {"the largest side", PngHead(4096, 1024), true, 4096, 1024},
        {"a side over the cap", PngHead(4097, 10), false},
        {"a small file claiming a huge picture", PngHead(60000, 60000), false},
        {"many pixels within the side cap", PngHead(4096, 4096), false},
        {"no pixels", PngHead(0, 10), false},
        {"a size PNG cannot have", PngHead(0x80000000u, 1), false},
        {"a PNG cut off before its size", PngHead(10, 10).substr(0, 18), false},
        {"a JPEG without a frame header", std::string("\xFF\xD8\xFF\xD9", 4), false},
        {"a JPEG whose segment runs past its end", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6), false},
        {"an HTML error page", "<html><body>502 Bad Gateway</body></html>", false},
        {"nothing", "", false},
        {"more bytes than a picture may have", PngHead(10, 10) + std::string(Engine::kMaxPictureBytes, '\0'),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto header = Engine::CheckPicture(c.bytes, error);
        EXPECT_EQ(header.has_value(), c.accepted) << error;
        // A refusal has no size to compare, but it must say why.
        if (!header) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
    }
}

// A download owner that stays active while the picture's own object may be hidden.
class Owner : public Engine::Behaviour {};

class PromoPictureDownload : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. Ids are used again over time, so a directory
        // left by an earlier process is emptied first.
        dir = fs::temp_directory_path() / ("lumora-promo-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        host = std::make_unique<Platform::HeadlessHost>();
        Engine::GameObject& object = Engine::CreateUiObject("MenuAdImage", nullptr).gameObject();
        image = &object.AddComponent<Engine::Image>();
        image->sprite = "UI/PromoMenuAd";
        picture = &object.AddComponent<Services::PromoPicture>();
        picture->stem = "MenuAdImage";
        owner = &Engine::CreateGameObject("Owner").AddComponent<Owner>();
        object.SetActive(false);  // pictures arrive while their page is hidden
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(dir);
    }

    std::string File(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its URL is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return Platform::Web::FileUrl((dir / name).string());
    }
    // Returns after 0.2 seconds of host time; the tests read the result directly afterwards, with
    // no other signal that the routine has ended.
    void Download(const std::string& url) {
        owner->StartRoutine(Services::DownloadPromoPicture(url, picture));
        host->RunFor(0.2);
    }

    fs::path dir;
    std::unique_ptr<Platform::HeadlessHost> host;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Services::PromoPicture> picture;
    Engine::Ref<Owner> owner;
};

TEST_F(PromoPictureDownload, AFailedRefusedOrBrokenPictureKeepsThePreviousOne) {
    Download(Platform::Web::FileUrl((dir / "missing.png").string()));
    EXPECT_EQ(image->sprite, "UI/PromoMenuAd") << "the built-in picture stays until one arrives";

    Download(File("first.png", FixturePicture("orange.png")));
    const std::string first = image->sprite;
    ASSERT_TRUE(first.starts_with("Runtime/MenuAdImage/")) << first;
    EXPECT_EQ(Engine::SpriteNativeSize(first)->x, 64);

    // Empty bytes mean that no file is written, so the address leads nowhere. The three cases are
    // a failed load, a refused size and a file that is no picture.
    for (const auto& [name, bytes] :
         {std::pair{"missing", std::string()}, std::pair{"huge.png", PngHead(60000, 60000)},
          std::pair{"page.png", std::string("<html>captive portal</html>")}}) {
        SCOPED_TRACE(name);
        const std::string url =
            bytes.empty() ? Platform::Web::FileUrl((dir / name).string()) : File(name, bytes);
        Download(url);
        EXPECT_EQ(image->sprite, first);
    }
    // The name alone proves little: the bytes behind it must also have outlived the three
    // failures.
    ASSERT_TRUE(Engine::RuntimeSpriteBytes(first));

    Download(File("second.png", FixturePicture("teal.png")));
    EXPECT_NE(image->sprite, first);
    EXPECT_FALSE(Engine::RuntimeSpriteBytes(first)) << "the replaced picture is let go";
    // Copied now, because the image goes away with its object.
    const std::string second = image->sprite;
    Engine::Destroy(image->gameObject());
    host->Step();
    EXPECT_FALSE(Engine::RuntimeSpriteBytes(second)) << "the picture goes with its image";
}

}  // namespace
}  // namespace Lumora::Testing
