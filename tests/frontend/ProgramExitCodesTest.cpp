#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/frontend/ProgramFixture.h"

// What lumora does with input it cannot use: it says why and exits with the documented code, without
// running a session that was not asked for.
namespace {

class ProgramExitCodes : public Lumora::Testing::ProgramTest {};

TEST_F(ProgramExitCodes, InputScriptsWithTimesOutOfBoundsOrOrderExitTwoNamingTheLine) {
    struct Case {
        const char* name;
        std::string script;
        std::string message;
    };
    const std::vector<Case> cases = {
        // Converted to frames, this overflowed into a run of no frames that "succeeded".
        {"a time beyond any range", "0 down 1 1\n1e308 up 1 1\n", "line 2: time 1e308 is later than"},
        {"a time past the limit", "# a day\n86400 back\n",
         "line 2: time 86400 is later than the latest an event may have (3600 s)"},
        {"an infinite time", "inf back\n", "line 1: expected a time in seconds, not 'inf'"},
        {"not a number", "nan back\n", "line 1: expected a time in seconds, not 'nan'"},
        {"a negative time", "-0.5 back\n", "line 1: negative time -0.5"},
        {"out of order", "1 down 1 1\n\n0.5 up 1 1\n",
         "line 3: time 0.5 is earlier than the event before it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run("--frames 1 --input-script " + Script("script.txt", c.script)), 2);
        EXPECT_NE(Output().find("script.txt: " + c.message), std::string::npos) << Output();
    }
}

TEST_F(ProgramExitCodes, RunLengthsThatAreNoNumberOfSecondsExitTwo) {
    // Counted in frames, these overflowed.
    for (const char* seconds : {"inf", "nan", "1e308", "1e10", "-1"}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(Run(std::string("--seconds ") + seconds), 2);
        EXPECT_NE(Output().find(std::string("bad value for --seconds: ") + seconds), std::string::npos)
            << Output();
    }
}

TEST_F(ProgramExitCodes, AnInputScriptThatIsNoRegularFileExitsTwo) {
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a directory", dir.string(), "it is a directory, not an input script"},
        {"an endless device", "/dev/zero", "it is not a regular file"},
        {"a FIFO without a writer", fifo, "it is not a regular file"},
        {"a missing file", (dir / "none.txt").string(), "cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run("--frames 1 --input-script '" + c.path + "'"), 2);
        EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
    }
}

TEST_F(ProgramExitCodes, AScreenshotThatCannotBeWrittenExitsOne) {
    EXPECT_EQ(Run("--scene DevGallery --frames 2 --screenshot '" +
                  (dir / "no/such/folder/shot.png").string() + "'"),
              1);
    EXPECT_NE(Output().find("shot.png"), std::string::npos) << Output();
    EXPECT_EQ(Run("--scene DevGallery --frames 2 --screenshot '" + (dir / "shot.png").string() + "'"), 0);
}

// Without a display SDL would fall back on a driver that shows nothing: a window run then ran
// unseen (for ever, without --frames) and reported success.
TEST_F(ProgramExitCodes, WithoutADisplayAWindowRunSaysSoAndExitsOne) {
    const std::string noDisplay =
        "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + dir.string();
    EXPECT_EQ(RunWith(noDisplay, "--scene DevGallery --frames 3"), 1);
    EXPECT_NE(Output().find("No display could be opened"), std::string::npos) << Output();
    // Headless needs no display; a driver asked for by name is taken as asked.
    EXPECT_EQ(RunWith(noDisplay, "--headless --scene DevGallery --frames 3"), 0) << Output();
    // The software renderer: a GL stack would load (and leak, to the sanitizer) for nothing.
    EXPECT_EQ(RunWith("SDL_VIDEODRIVER=offscreen", "--software --scene DevGallery --frames 3"), 0)
        << Output();
}

}  // namespace
