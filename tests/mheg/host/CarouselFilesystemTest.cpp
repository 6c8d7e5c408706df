// The carousel and CI file systems: the cache modes and carousel paths a request asks for, and
// references refused before any request, over a recording file interface; over the running
// DSM-CC engine with the UK capture, every file of the developers' reader's manifest
// (tools/dsmcc-extract.py) opening to the same bytes, and a file of an incomplete module failing
// at the carousel's time-out.
#include "mheg/host/CIMhegFilesystem.h"
#include "mheg/host/DefaultMhegFilesystemProvider.h"
#include "mheg/host/DsmccMhegFilesystem.h"
#include "slx/dsmcc/DsmccInterface.h"
#include "slx/dsmcc/FileInterface.h"
#include "tests/mheg/engine/NullDsmcc.h"
#include "tests/mheg/host/MhegFileClient.h"
#include "tests/slx/dsmcc/DsmccCaptures.h"
#include "tests/slx/dsmcc/DsmccEngineFixture.h"
#include "tests/support/DsmccReaderManifest.h"
#include "tests/support/StoppedStepClock.h"
#include "tests/support/TestRootFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>


namespace carouselfstest {

using mheghosttest::RecordingClient;

// Records the opens it is asked for and refuses them, or completes them at once as ready.
class RecordingFileInterface : public dsmcc::FileInterface {
public:
    // A request that is finished from birth: its status is ready at once and its contents are the
    // same three bytes for every path. It keeps a reference to the interface that made it, so that
    // interface must outlive it.
    struct Request : dsmcc::AnyFileRequest {
        explicit Request(dsmcc::AnyFileInterface& owner) : owner(owner) {}
        dsmcc::AnyFileInterface& fileInterface() const override { return owner; }
        const quolt::String& fullPath() const override { return path; }
        int status() const override { return kReady; }
        // The bytes are a string literal, so the pointer handed out stays valid even after the
        // request is deleted. The size of 3 is what the fileSize() check below expects.
        bool contents(const unsigned char*& data, unsigned long& size) const override {
            data = reinterpret_cast<const unsigned char*>("xyz");
            size = 3;
            return true;
        }
        dsmcc::AnyFileInterface& owner;
        quolt::String path;
    };
    // The path and the parameters are noted before the refusal is looked at, so a refused open
    // still leaves its trace in paths. On success the client is called back while the caller is
    // still waiting for the return value, so the file system under test has to cope with a
    // completion for a request it has not been given yet.
    dsmcc::AnyFileRequest* fileOpen(const quolt::String& path, dsmcc::AnyFileClient& client,
                                    const dsmcc::FileRequestParameters* parameters) override {
        paths.push_back(path.charArray());
        if (parameters != nullptr) last = *parameters;
        if (refuse) return nullptr;
        auto* request = new Request(*this);
        request->path = path;
        client.fileRequestCompleted(*request);  // a cached file: before the open returns
        return request;
    }
    // Ends the life of a request made with new in fileOpen. The cast holds because this interface
    // gives out no other kind of request; closing one twice would delete it twice, hence the exact
    // count in closes.
    bool fileClose(dsmcc::AnyFileRequest* request) override {
        ++closes;
        delete static_cast<Request*>(request);
        return true;
    }
    std::vector<std::string> paths;
    // An open without parameters leaves the values of the open before it.
    dsmcc::FileRequestParameters last;
    bool refuse = false;
    unsigned closes = 0;
};

class RecordingDsmcc : public NullDsmcc {
public:
    dsmcc::FileInterface* fileInterface() override { return &files; }
    RecordingFileInterface files;
};

TEST(CarouselFilesystem, CachePrioritiesGiveTheCacheModesAndPathsFollowTheSource) {
    struct Case {
        const char* reference;
        int priority;
        AnyMhegFilesystemClient::ContentType type;
        const char* path;
        int mode;
        bool application;
    } cases[] = {
        {"DSM://dir/a.mhg", 127, AnyMhegFilesystemClient::ApplicationObject, "/dir/a.mhg", 1, true},
        {"DSM://a.mhg", 128, AnyMhegFilesystemClient::SceneObject, "/a.mhg", 2, false},
        {"DSM://a", 0, AnyMhegFilesystemClient::ContentData, "/a", 0, false},
        {"DSM://a", -1, AnyMhegFilesystemClient::ContentData, "/a", -1, false},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that one path, one close and one completion can be counted
        // from zero.
        RecordingDsmcc dsmcc;
        DsmccMhegFilesystem filesystem(dsmcc);
        RecordingClient client;
        void* handle = filesystem.fileOpen(FileReference(c.reference), true, &client, c.priority, c.type, true, false);
        ASSERT_NE(nullptr, handle) << c.reference;
        ASSERT_EQ(1u, dsmcc.files.paths.size());
        EXPECT_EQ(c.path, dsmcc.files.paths[0]) << c.reference;
        EXPECT_EQ(c.mode, dsmcc.files.last.cacheMode) << c.priority;
        EXPECT_EQ(c.priority, dsmcc.files.last.cachePriority);
        EXPECT_EQ(c.application, dsmcc.files.last.launchOrSpawnApp);
        EXPECT_TRUE(dsmcc.files.last.urgent);
        // Completed inside fileOpen, yet told with the handle fileOpen gave.
        EXPECT_EQ(1u, client.count(handle));
        EXPECT_EQ(AnyMhegFilesystemClient::Success, client.response(handle));
        EXPECT_EQ(3u, filesystem.fileSize(handle));
        EXPECT_EQ(FileReference(c.reference), filesystem.fileName(handle));
        EXPECT_EQ(1u, filesystem.openRequests());
        filesystem.fileClose(handle);
        // A null handle must be ignored: the count of closes checked next is still 1.
        filesystem.fileClose(nullptr);
        EXPECT_EQ(1u, dsmcc.files.closes);
        EXPECT_EQ(0u, filesystem.openRequests());
    }
}

TEST(CarouselFilesystem, ReferencesThatAreNotValidAbsoluteCarouselOnesNeverReachTheCarousel) {
    RecordingDsmcc dsmcc;
    DefaultMhegFilesystemProvider provider(dsmcc);
    RecordingClient client;
    for (const char* text : {"DSM://../a", "DSM:/a", "DSM://a/../../b", "~//a", "/a", "DSM:a", "CI://x", "CI:/x", "http://h/a", "hybrid://a"}) {
        FileReference reference(text);
        AnyMhegFilesystem* filesystem = provider.getFilesystem(reference);
        if (filesystem == nullptr) continue;  // no file system serves the source at all
        EXPECT_EQ(nullptr, filesystem->fileOpen(reference, false, &client, -1, AnyMhegFilesystemClient::ContentData, true, false)) << text;
    }
    // The recording interface notes a path even when it refuses, so an empty list proves that the
    // references were stopped before the carousel was asked.
    EXPECT_TRUE(dsmcc.files.paths.empty());
    EXPECT_EQ(0u, client.total());
    EXPECT_EQ(nullptr, provider.getFilesystem(FileReference("hybrid://a")));
    EXPECT_EQ(nullptr, provider.getHybridFilesystem());
    // CI references do have a file system; the null handles in the loop came from its fileOpen,
    // not from a missing provider entry.
    EXPECT_NE(nullptr, provider.getFilesystem(FileReference("CI://x")));
    // A carousel that refuses the open at once gives no handle.
    dsmcc.files.refuse = true;
    EXPECT_EQ(nullptr, provider.carousel().fileOpen(FileReference("DSM://a"), false, &client, -1, AnyMhegFilesystemClient::ContentData, true, false));
    EXPECT_EQ(0u, provider.carousel().openRequests());
}

// A refused open leaves no request behind and sends the client no completion, so a caller has to
// act on the null handle itself. Asking for the name of a null handle gives the invalid reference.
TEST(CIFilesystem, WithoutAConditionalAccessModuleEveryOpenIsRefused) {
    CIMhegFilesystem filesystem;
    RecordingClient client;
    EXPECT_TRUE(filesystem.isSourceSupported("CI:"));
    EXPECT_FALSE(filesystem.isSourceSupported("DSM:"));
    EXPECT_EQ(nullptr, filesystem.fileOpen(FileReference("CI://app/a"), false, &client, 3, AnyMhegFilesystemClient::ContentData, true, false));
    EXPECT_EQ(0u, filesystem.openRequests());
    EXPECT_EQ(FileReference::invalid, filesystem.fileName(nullptr));
    EXPECT_EQ(0u, client.total());
}

class CarouselFilesystemOnAir : public dsmccfake::DsmccEngineFixture {
protected:
    // Brings the captured carousel up in the order the engine needs: the service, then its PMT,
    // then the sections. The wait in between is needed because the engine sets its section filter
    // in its own time, and the sections are meant for the filter on PID 0x1C21.
    void mountCapture() {
        ts = dsmcccaptures::capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
        engine.serviceChanging(0, 7, nullptr, false);
        deliverPmt(dsmcccaptures::pmtOf(ts, 4352));
        ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(0x1C21) > 0; }, kWaitMs));
        feed(testsupport::reassembleSections(ts, {0x1C21}), 2);
        quiesce();
    }
    std::vector<unsigned char> ts;
    QuoltDsmccInterface face{engine};
};

TEST_F(CarouselFilesystemOnAir, EveryFileOfTheReadersManifestOpensToTheSameBytes) {
    mountCapture();
    DsmccMhegFilesystem filesystem(face);
    unsigned files = 0;
    for (const std::vector<std::string>& row :
         testsupport::readerManifest(std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C21)) {
        // A file row holds the kind, the escaped path, the size and the SHA-256; other rows are
        // skipped.
        if (row.size() < 4 || row[0] != "file") continue;
        const std::string& path = row[1];
        FileReference reference("DSM:/" + testsupport::unescape(path));
        // One client per file: a handle's address may come back after fileClose, and a shared
        // client could then take an earlier completion for this one.
        RecordingClient client;
        void* handle = filesystem.fileOpen(reference, false, &client, -1, AnyMhegFilesystemClient::ContentData, true, false);
        ASSERT_NE(nullptr, handle) << path;
        ASSERT_TRUE(testsupport::waitFor([&] { return client.count(handle) > 0; }, kWaitMs)) << path;
        EXPECT_EQ(AnyMhegFilesystemClient::Success, client.response(handle)) << path;
        EXPECT_EQ(std::stoul(row[2]), filesystem.fileSize(handle)) << path;
        EXPECT_EQ(row[3], testsupport::sha256(filesystem.fileRead(handle), filesystem.fileSize(handle))) << path;
        filesystem.fileClose(handle);
        ++files;
    }
    // Without this count an empty or unreadable manifest would pass with nothing compared.
    EXPECT_EQ(455u, files);
    EXPECT_EQ(0u, filesystem.openRequests());
}

// The clock is stopped before the capture is mounted, so the time-out is reached by advance() and
// not by how long the test takes.
TEST_F(CarouselFilesystemOnAir, AFileOfAnIncompleteModuleFailsAtTheCarouselsTimeOut) {
    StoppedStepClock clock;
    mountCapture();
    DsmccMhegFilesystem filesystem(face);
    RecordingClient client;
    void* handle = filesystem.fileOpen(FileReference("DSM://s/entry_and_exit.mhg"), true, &client, -1,
                                       AnyMhegFilesystemClient::SceneObject, true, false);
    ASSERT_NE(nullptr, handle);
    // The engine has done all it can by now, so a count of zero shows the request waiting for its
    // module and not refused at once.
    quiesce();
    EXPECT_EQ(0u, client.count(handle));
    clock.advance(60000 + 2001);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count(handle) > 0; }, kWaitMs));
    EXPECT_EQ(AnyMhegFilesystemClient::Failure, client.response(handle));
    EXPECT_EQ(nullptr, filesystem.fileRead(handle));
    // The same span once more: a request that has failed must not be reported a second time.
    clock.advance(60000 + 2001);
    quiesce();
    EXPECT_EQ(1u, client.count(handle));
    // A failed request still has to be closed by its opener; until then the handle may be used,
    // and fileRead gives null for it.
    filesystem.fileClose(handle);
}

}  // namespace carouselfstest
