/*
 * Tests the web layer against a loopback server and local files: what counts as a received
 * document or picture, which addresses and redirects are followed, and how time limits and
 * cancelling behave. A request is started with Get and moves on only as the host is stepped, so
 * the tests step frames until it is done and then read its result, text and error. The last tests
 * cover the helpers beside it: atomic file writes, file addresses, XML parsing and the desktop's
 * reachability check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/curl/CurlTransport.h"
#include "platform/engine/AtomicFile.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/web/DesktopReachability.h"
#include "platform/web/Web.h"
#include "platform/xml/XmlDocument.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/web/LoopbackServer.h"
#include "tests/web/WebTestSupport.h"

namespace Lumora::Testing {
namespace {

namespace Web = Platform::Web;
using std::chrono::milliseconds;

const std::string kGood = R"(<?xml version="1.0"?><Tobuvale><GameVersion armv7="1" armv64="2"/></Tobuvale>)";

class WebLayerTest : public NetworkTest {};

TEST_F(WebLayerTest, DocumentsCountOnlyWhenWholeAndOfTheKindAsked) {
    // One byte over the limit. Announced, it can be refused by its length; in chunks, the size
    // shows only as the bytes arrive, so both ways are tried.
    const std::string big(Web::limits().documentBytes + 1, 'x');
    struct Case {
        const char* name;
        Reply reply;
        bool received;
        const char* errorMentions;
    };
    // The two cut replies fail for different reasons. With a length announced, the connection
    // closes before the promised bytes have come. Without one, the close looks like a normal end,
    // and only parsing the 60 of 77 bytes, which stop right after the attribute name armv64, shows
    // that the document is not whole.
    const Case cases[] = {
        {"good", {200, kGood}, true, ""},
        {"good without a length", {200, kGood, Delivery::Unannounced}, true, ""},
        {"good in chunks", {200, kGood, Delivery::Chunked}, true, ""},
        {"an HTML page", {200, "<html><body>Sign in to the hotspot</body></html>"}, false, "<html>"},
        {"cut short of its length", {200, kGood.substr(0, 40), Delivery::CutShort}, false, ""},
        {"cut short without a length",
         {200, kGood.substr(0, 60), Delivery::Unannounced},
         false,
         "not the document"},
        {"an error status with our document", {404, kGood}, false, "HTTP status 404"},
        {"too large, announced", {200, big}, false, "larger than 1 MiB"},
        {"too large, in chunks", {200, big, Delivery::Chunked}, false, "larger than 1 MiB"},
        {"not XML", {200, "armv7=1"}, false, "not the document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/doc", c.reply);
        const auto request = Web::Get(server.Url("/doc"), Web::RequestKind::Document, "Tobuvale");
        ASSERT_TRUE(RunUntilDone(*request));
        EXPECT_EQ(request->succeeded(), c.received) << request->error();
        EXPECT_NE(request->error().find(c.errorMentions), std::string::npos) << request->error();
        // A refused reply hands out no text, even where the body itself was good, as with the 404.
        EXPECT_EQ(request->text(), c.received ? kGood : std::string());
    }
}

TEST_F(WebLayerTest, RedirectsAreFollowedAFewTimesAndOnlyToTheWeb) {
    server.Serve("/doc", {200, kGood});
    server.Serve("/moved", Reply::Redirect(server.Url("/doc")));
    // This path redirects to itself, so the request ends only if the number of redirects followed
    // is limited.
    server.Serve("/loop", Reply::Redirect(server.Url("/loop")));
    // File addresses are fetched when asked for directly, but a web server must not be able to
    // redirect a request to one.
    server.Serve("/tofile", Reply::Redirect("file:///etc/hostname"));
    struct Case {
        const char* path;
        bool received;
    } const cases[] = {{"/moved", true}, {"/loop", false}, {"/tofile", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto request = Web::Get(server.Url(c.path), Web::RequestKind::Document, "Tobuvale");
        ASSERT_TRUE(RunUntilDone(*request));
        EXPECT_EQ(request->succeeded(), c.received) << request->error();
    }
}

TEST_F(WebLayerTest, PicturesAreCheckedForWhatTheyAre) {
    // The eight bytes of the PNG signature followed by zeros. No decoder could make an image of
    // this, so its being accepted shows that the check goes by the leading bytes.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0');
    server.Serve("/pic.png", {200, png});
    server.Serve("/page.png", {200, "<html>captive</html>"});
    // Starts like a picture and runs past the limit, so size is the only reason to refuse it.
    server.Serve("/huge.png", {200, png + std::string(Web::limits().pictureBytes, 'x'), Delivery::Chunked});
    const auto good = Web::Get(server.Url("/pic.png"), Web::RequestKind::Picture);
    const auto page = Web::Get(server.Url("/page.png"), Web::RequestKind::Picture);
    const auto huge = Web::Get(server.Url("/huge.png"), Web::RequestKind::Picture);
    for (const auto* request : {&good, &page, &huge}) ASSERT_TRUE(RunUntilDone(**request));
    EXPECT_TRUE(good->succeeded()) << good->error();
    EXPECT_EQ(good->text(), png);
    EXPECT_NE(page->error().find("not a picture"), std::string::npos) << page->error();
    EXPECT_NE(huge->error().find("larger than 4 MiB"), std::string::npos) << huge->error();
}

TEST_F(WebLayerTest, ASlowDownloadNeverHoldsAFrame) {
    Web::Limits quick = Web::limits();
    // At 20 ms a byte the 77 bytes of the document take about a second and a half, so the 400 ms
    // limit ends the download after some 20 of them.
    quick.totalTimeoutMs = 400;
    Web::SetLimits(quick);
    server.Serve("/drip", Reply::Dripping(kGood, milliseconds(20)));
    const auto request = Web::Get(server.Url("/drip"), Web::RequestKind::Document, "Tobuvale");
    const auto started = std::chrono::steady_clock::now();
    long frames = 0;
    // The five seconds keep a request that never ends from hanging the test.
    while (!request->isDone() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
        host.Step();
        ++frames;
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    // Leaves out the first letter so that both "Timeout" and "timeout" match.
    EXPECT_NE(request->error().find("imeout"), std::string::npos) << request->error();
    // The frames went on while the bytes trickled in: far more than the one a blocking fetch would take.
    EXPECT_GT(frames, 20);
}

TEST_F(WebLayerTest, ACancelledDownloadNeverCompletesAndTheNextOneStillDoes) {
    server.Serve("/drip", Reply::Dripping(kGood, milliseconds(20)));
    server.Serve("/doc", {200, kGood});
    bool completed = false;
    const auto cancelled = Web::Get(server.Url("/drip"), Web::RequestKind::Document, "Tobuvale");
    cancelled->onComplete = [&](const Web::WebRequest&) { completed = true; };
    const auto started = std::chrono::steady_clock::now();
    // Waits until the server has seen the request, so that the cancel meets a transfer under way
    // and not one still to start.
    while (server.Requests().empty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
        host.Step();
    Web::Cancel(cancelled);
    // The server takes one connection at a time and drips until the client gives up, so this
    // request can be answered only once the cancelled one has let go of its connection.
    const auto next = Web::Get(server.Url("/doc"), Web::RequestKind::Document, "Tobuvale");
    ASSERT_TRUE(RunUntilDone(*next));
    EXPECT_TRUE(next->succeeded()) << next->error();
    // Gives a late completion of the cancelled request ten more frames in which to show itself.
    for (int i = 0; i < 10; ++i) host.Step();
    EXPECT_FALSE(cancelled->isDone());
    EXPECT_FALSE(completed);
    // Still in flight when the transport goes: the tear-down must neither wait on it nor hand it back.
    Web::Get(server.Url("/drip"), Web::RequestKind::Document, "Tobuvale");
    host.Step();
}

TEST_F(WebLayerTest, OnlyWebAndFileAddressesAreFetchedAndFilesAreReadBounded) {
    StoreTests::TempDir folder;
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before it is fetched.
    std::ofstream(folder.File("doc.xml")) << kGood;
    struct Case {
        std::string url;
        bool received;
    } const cases[] = {
        {Web::FileUrl(folder.File("doc.xml")), true},
        {"file://localhost" + folder.File("doc.xml"), true},
        {"file:///dev/zero", false},
        {Web::FileUrl(folder.Path().string()), false},
        {"ftp://127.0.0.1/doc.xml", false},
        {"gopher://127.0.0.1/", false},
        {"http://127.0.0.1/with space", false},
        {"file://elsewhere/etc/hostname", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto request = Web::Get(c.url, Web::RequestKind::Document, "Tobuvale");
        EXPECT_FALSE(request->isDone()) << "a request completes on a later poll, never at once";
        ASSERT_TRUE(RunUntilDone(*request));
        EXPECT_EQ(request->succeeded(), c.received) << request->error();
    }
}

TEST_F(WebLayerTest, HeadlessRunsWithoutTheNetworkServeFilesOnly) {
    // Takes away the transport the fixture set up. The request must then fail without reaching the
    // server, whose list of requests stays empty.
    Web::UseTransport(nullptr);
    server.Serve("/doc", {200, kGood});
    const auto request = Web::Get(server.Url("/doc"), Web::RequestKind::Document);
    ASSERT_TRUE(RunUntilDone(*request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(Web::IsReachable());
}

TEST(WebFiles, AnAtomicWriteReplacesTheWholeFileOrNothing) {
    StoreTests::TempDir folder;
    const std::string file = folder.File("cache.xml");
    std::string error;
    ASSERT_TRUE(Engine::WriteFileAtomically(file, "old", error)) << error;
    ASSERT_TRUE(Engine::WriteFileAtomically(file, "new text", error)) << error;
    EXPECT_EQ(StoreTests::ReadFileBytes(file), "new text");
    // The folder "missing" was never made, so the write fails and has to give a reason.
    EXPECT_FALSE(Engine::WriteFileAtomically(folder.File("missing/cache.xml"), "x", error));
    EXPECT_FALSE(error.empty());
    // Neither the finished writes nor the failed one may leave a temporary file behind.
    EXPECT_EQ(StoreTests::FileNames(folder.Path()), std::vector<std::string>{"cache.xml"});
}

TEST(WebFiles, FileAddressesRoundTrip) {
    // The space, # and % have to be escaped in an address: a bare # would start a fragment, and a
    // bare % an escape.
    const std::string path = "/tmp/a folder/#1 100%.xml";
    EXPECT_EQ(Web::FilePath(Web::FileUrl(path)), path);
    // An escaped zero byte is refused, since it would end the path early in calls that take C
    // strings.
    EXPECT_EQ(Web::FilePath("file:///a/b%00c"), std::nullopt);
    EXPECT_EQ(Web::FilePath("http://x/a"), std::nullopt);
}

TEST(XmlDocuments, DeclaredEntitiesAreNeverExpanded) {
    const std::string hostile =
        R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
        R"(<r><x v="&b;" w="&amp;"/></r>)";
    std::string error;
    const auto document = Platform::XmlDocument::Parse(hostile, error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(document->Attribute("r/x", "w"), "&");
    EXPECT_NE(document->Attribute("r/x", "v"), std::string(40, 'a'));
    EXPECT_EQ(document->Attribute("r/y", "v"), std::nullopt);
    // XML allows a single root element, so two side by side are an error.
    EXPECT_FALSE(Platform::XmlDocument::Parse("<a/><b/>", error));
}

TEST(Reachability, TheDesktopCheckSaysWhatTheInterfacesSay) {
    StoreTests::TempDir folder;
    // Adds an interface the way Linux lists them under /sys/class/net: a folder for each, with its
    // state in operstate. Interfaces added earlier stay, so each check sees them too.
    auto interface = [&](const std::string& name, const std::string& state) {
        std::filesystem::create_directories(folder.Path() / name);
        std::ofstream(folder.Path() / name / "operstate") << state << "\n";
    };
    EXPECT_EQ(Web::DesktopReachability(folder.File("absent")), Web::Reachability::Unknown);
    // Loopback alone says nothing about a network, so the answer stays Unknown. An interface that
    // is down turns it into NotReachable, and one that is up is enough for LocalArea, even beside
    // the one that is down.
    interface("lo", "unknown");
    EXPECT_EQ(Web::DesktopReachability(folder.Path().string()), Web::Reachability::Unknown);
    interface("eth0", "down");
    EXPECT_EQ(Web::DesktopReachability(folder.Path().string()), Web::Reachability::NotReachable);
    interface("wlan0", "up");
    EXPECT_EQ(Web::DesktopReachability(folder.Path().string()), Web::Reachability::LocalArea);
}

}  // namespace
}  // namespace Lumora::Testing
