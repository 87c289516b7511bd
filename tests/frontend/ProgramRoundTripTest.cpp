/*
 * Each test runs the lumora program as a child process and judges it from outside, by its exit
 * code and by the scene dump it writes as JSON. Input goes into the test's own folder first, then
 * Run starts the program and waits for it, and then Dump parses what was left there. The three
 * tests cover a tap that reaches a button, input that is refused, and a store that can't be
 * written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/SqliteStore.h"
#include "tests/frontend/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ProgramRoundTrip : public Lumora::Testing::ProgramTest {};

TEST_F(ProgramRoundTrip, ScriptedTapOnTheGalleryButtonShowsInTheDump) {
    ASSERT_EQ(Run("--scene DevGallery --frames 2 --dump-scene '" + (dir / "before.json").string() + "'"), 0);
    const json before = Dump("before.json");
    EXPECT_EQ(before["scene"], "DevGallery");
    const json* button = FindByPath(before["objects"], "Canvas/Viewport/Content/ClickButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["interactable"], true);
    EXPECT_NE(std::find((*button)["components"].begin(), (*button)["components"].end(), "Button"),
              (*button)["components"].end());
    const json& rect = (*button)["rect"];
    // The tap aims at the middle of the dumped rect, so the test follows the button when the
    // layout moves. Script coordinates are in the same space as the dump's, so no conversion to
    // pixels is needed.
    const double x = rect["x"].get<double>() + rect["width"].get<double>() / 2;
    const double y = rect["y"].get<double>() + rect["height"].get<double>() / 2;
    // Reference space: the 1080-wide screen at 540 px puts the button at twice its pixel position.
    EXPECT_NEAR(rect["width"].get<double>(), 320, 0.5);

    std::ofstream script(dir / "tap.txt");
    script << "# tap the button twice\n"
           << "0.2 down " << x << " " << y << "\n0.3 up " << x << " " << y << "\n"
           << "0.6 down " << x << " " << y << "\n0.7 up " << x << " " << y << "\n";
    // Closing flushes the script to disk before the child process opens it.
    script.close();
    ASSERT_EQ(Run("--scene DevGallery --seconds 1 --input-script '" + (dir / "tap.txt").string() +
                  "' --dump-scene '" + (dir / "after.json").string() + "' --screenshot '" +
                  (dir / "shot.png").string() + "'"),
              0);
    const json after = Dump("after.json");
    const json* status = FindByPath(after["objects"], "Canvas/Header/Status/Label");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ((*status)["text"], "Clicked 2 times");
    EXPECT_TRUE(after["openPopups"].is_array());
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 1000u);
}

// Exit code 2 stands for input that was refused: a frame count that is no number, a scene that
// doesn't exist, and a script line with an unknown verb.
TEST_F(ProgramRoundTrip, BadOptionsAndScriptsAreReportedNotRun) {
    EXPECT_EQ(Run("--frames many"), 2);
    EXPECT_EQ(Run("--scene NoSuchScene --frames 1"), 2);
    std::ofstream script(dir / "bad.txt");
    script << "0.1 jump 3 4\n";
    script.close();
    EXPECT_EQ(Run("--input-script '" + (dir / "bad.txt").string() + "' --frames 1"), 2);
}

// A store the game can read but not write (here a file of a newer format, which even a superuser
// cannot write to) is played with, and a banner above the scene says progress is not being saved; a
// store that keeps progress shows none.
TEST_F(ProgramRoundTrip, AStoreThatCannotKeepProgressShowsANoticeAboveTheScene) {
    ASSERT_EQ(Run("--scene DevGallery --frames 2 --dump-scene '" + (dir / "kept.json").string() + "'"), 0);
    EXPECT_EQ(Dump("kept.json").dump().find("StoreNotice"), std::string::npos);

    const fs::path file = dir / "data" / "store.sqlite3";
    // The store is a temporary, destroyed at the end of this statement, so the database is closed
    // before its bytes are changed below.
    Lumora::Platform::SqliteStore::Open(file.string())->SetInt("coins", 30);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    // Byte 18 of an SQLite header is the write version and byte 19 the read version. Raising only
    // the first leaves the file readable but read-only. Opening with both in and out keeps the
    // rest of the file from being truncated.
    bytes.seekp(18);
    bytes.put(3);  // the write version of a newer file format
    bytes.close();

    // A run that can't save still plays and writes its dump, but ends with exit code 6.
    EXPECT_EQ(Run("--scene DevGallery --frames 30 --dump-scene '" + (dir / "notice.json").string() +
                  "' --screenshot '" + (dir / "notice.png").string() + "'"),
              6);
    const json dump = Dump("notice.json");
    // The notice is looked up under "persistent", apart from the scene's own "objects".
    const json* notice = FindByPath(dump["persistent"], "StoreNoticeCanvas/StoreNotice");
    ASSERT_NE(notice, nullptr) << dump["persistent"].dump();
    EXPECT_EQ((*notice)["activeInHierarchy"], true);
    const json* text = FindByPath(dump["persistent"], "StoreNoticeCanvas/StoreNotice/StoreNoticeText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((*text)["text"], "Progress is not being saved");
    EXPECT_LT((*notice)["rect"]["y"].get<double>(), 200) << "at the top of the screen";
}

}  // namespace
