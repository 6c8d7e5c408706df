// BIOP messages: headers, directories and their bindings, files, streams and stream events, read
// from hand-made modules of a test carousel.
#include "DsmccTestCarousel.h"

#include "dsmcc_src/BIOP_Directory.h"
#include "dsmcc_src/BIOP_File.h"
#include "dsmcc_src/BIOP_Message_Header.h"
#include "dsmcc_src/BIOP_StreamEventMessage.h"
#include "dsmcc_src/BIOP_StreamMessage.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace bioptest {

using dsmcctest::Bytes;
using dsmcctest::TestCarousel;
using dsmcctest::Writer;

const unsigned kPid = 0x100;

Bytes fileIor(unsigned module, unsigned char key) { return dsmcctest::ior(1, module, {key}, kPid); }

// A carousel of one module: a gateway (key 1) with the bindings given, and files of keys 2 to 4.
class BiopTest : public ::testing::Test {
protected:
    BiopTest() : carousel(cache) { cache.Reset(); }

    void publish(const std::vector<Bytes>& bindings, const std::string& gatewayKind = "srg") {
        Writer module;
        module.bytes(dsmcctest::directoryMessage({1}, bindings, gatewayKind));
        module.bytes(dsmcctest::fileMessage({2}, "two"));
        module.bytes(dsmcctest::fileMessage({3}, "three"));
        module.bytes(dsmcctest::directoryMessage({4}, {dsmcctest::binding("inner", "fil", fileIor(1, 2))}));
        dsmcctest::publish(carousel, kPid, {{1, module.get(), false, 0}}, 1, {1});
    }
    bool open(const char* path, FileRequest& request) { return carousel.open(request); }
    std::string listing(const char* path) {
        FileRequest request(path, FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        if (!carousel.open(request)) return "(not opened)";
        return std::string(reinterpret_cast<const char*>(request.GetDataPtr()), request.GetFileSize());
    }
    std::string content(const char* path, DsmccError* error = nullptr) {
        FileRequest request(path, FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        bool opened = carousel.open(request);
        if (error != nullptr) *error = request.GetErrorCode();
        if (!opened) return "(not opened)";
        std::string text(reinterpret_cast<const char*>(request.GetDataPtr()), request.GetFileSize());
        TestCarousel::close(request);
        return text;
    }

    CacheManager cache;
    TestCarousel carousel;
};

TEST(BiopMessageHeader, RejectsWhatIsNotABiop10BigEndianMessage) {
    Bytes good = dsmcctest::fileMessage({1, 2}, "abc");
    struct Case {
        const char* what;
        unsigned offset;
        unsigned value;
    };
    // Offsets: 5 minor version, 6 byte order, 12 key length, 13 + 2 + 3 the kind length's last byte.
    const Case cases[] = {{"minor version 1", 5, 1}, {"byte order 1", 6, 1}, {"object key of 5 bytes", 12, 5},
                          {"kind length 3", 18, 3}};
    BIOP_Message_Header header;
    ASSERT_TRUE(header.LoadsFromStream(good.data(), unsigned(good.size())));
    EXPECT_EQ(BIOP_FILE, header.GetTypeOfFile());
    EXPECT_EQ(good.size(), header.GetMessageLength());
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.offset] = static_cast<unsigned char>(c.value);
        EXPECT_FALSE(header.LoadsFromStream(bad.data(), unsigned(bad.size()))) << c.what;
    }
    Bytes other = dsmcctest::biopMessage({1}, "xyz", Bytes(), Bytes(4, 0));
    ASSERT_TRUE(header.LoadsFromStream(other.data(), unsigned(other.size())));
    EXPECT_EQ(BIOP_OTHER, header.GetTypeOfFile());
    // A message size beyond the bytes given is not read.
    EXPECT_FALSE(header.LoadsFromStream(good.data(), unsigned(good.size()) - 1));
}

// A file and a stream message cut at any byte, in a buffer of exactly that size: the header, the
// content and the taps are never read past the end, and the message does not load.
TEST(BiopMessageCuts, FilesAndStreamsCutAtEveryByteDoNotLoad) {
    Bytes file = dsmcctest::fileMessage({1, 2}, "content of the file");
    Writer taps;
    taps.u8(2).u16(0).u16(0x0019).u16(0x0042).u8(0).u16(0).u16(0x0017).u16(1).u8(0);
    Bytes stream = dsmcctest::biopMessage({5}, "str", Bytes(), taps.get());
    BIOP_File wholeFile(nullptr, nullptr);
    ASSERT_TRUE(wholeFile.LoadsFromStream(file.data(), unsigned(file.size())));
    BIOP_StreamMessage wholeStream;
    ASSERT_TRUE(wholeStream.LoadsFromStream(stream.data(), unsigned(stream.size())));
    EXPECT_EQ(-1, dsmcctest::firstCutThatLoads(file, [](const unsigned char* bytes, unsigned length) {
                  BIOP_File parser(nullptr, nullptr);
                  return parser.LoadsFromStream(bytes, length);
              }));
    EXPECT_EQ(-1, dsmcctest::firstCutThatLoads(stream, [](const unsigned char* bytes, unsigned length) {
                  BIOP_StreamMessage parser;
                  return parser.LoadsFromStream(bytes, length);
              }));
    // A content length past the body's end fails the file, though the message itself is whole.
    Bytes longer = file;
    longer[longer.size() - 19 - 1] = 20;  // the content length's last byte: 19 -> 20
    EXPECT_FALSE(wholeFile.LoadsFromStream(longer.data(), unsigned(longer.size())));
}

TEST_F(BiopTest, ListsDirectoriesFirstAndFindsTheDirectoryOfASharedName) {
    publish({dsmcctest::binding("b", "fil", fileIor(1, 2)), dsmcctest::binding("a", "dir", fileIor(1, 4))});
    EXPECT_EQ("a,b", listing("/"));
    EXPECT_EQ("two", content("/b"));
    EXPECT_EQ("two", content("/a/inner"));
    EXPECT_EQ("inner", listing("/a/"));
}

TEST_F(BiopTest, AFileAndADirectoryOfOneNameOpenTheDirectory) {
    publish({dsmcctest::binding("x", "fil", fileIor(1, 3)), dsmcctest::binding("x", "dir", fileIor(1, 4))});
    EXPECT_EQ("inner", listing("/x"));
}

TEST_F(BiopTest, ABindingOfKindSrgFailsTheDirectory) {
    publish({dsmcctest::binding("a", "fil", fileIor(1, 2)), dsmcctest::binding("g", "srg", fileIor(1, 4))});
    DsmccError error;
    EXPECT_EQ("(not opened)", content("/a", &error));
    EXPECT_EQ(DSMCC_ERROR_DIRECTORY, error);
}

TEST_F(BiopTest, TwoNamesOfOneBucketAreBothFound) {
    std::string first = "n0", second;
    for (unsigned i = 1; second.empty(); ++i) {
        std::string name = "n" + std::to_string(i);
        if (BIOP_Directory::bucketOf(name) == BIOP_Directory::bucketOf(first)) second = name;
    }
    publish({dsmcctest::binding(first, "fil", fileIor(1, 2)), dsmcctest::binding(second, "fil", fileIor(1, 3))});
    EXPECT_EQ("two", content(("/" + first).c_str()));
    EXPECT_EQ("three", content(("/" + second).c_str()));
}

// A name is its bytes less one trailing zero; names that cannot stand as a path component are
// neither listed nor resolved, and the directory stays readable.
TEST_F(BiopTest, NamesThatCannotStandInAPathAreNotListedNorResolved) {
    publish({dsmcctest::binding("ok", "fil", fileIor(1, 2)), dsmcctest::binding("..", "fil", fileIor(1, 3)),
             dsmcctest::binding(".", "dir", fileIor(1, 4)), dsmcctest::binding("", "fil", fileIor(1, 3)),
             dsmcctest::binding("a/b", "fil", fileIor(1, 3)), dsmcctest::binding(std::string("z\0z", 3), "fil", fileIor(1, 3)),
             dsmcctest::binding("raw", "fil", fileIor(1, 3), true)});
    std::string names = listing("/");
    EXPECT_TRUE(names == "ok,raw" || names == "raw,ok") << names;
    EXPECT_EQ("three", content("/raw"));  // a name broadcast without its zero byte
    DsmccError error;
    EXPECT_EQ("(not opened)", content("/..", &error));
    EXPECT_EQ(DSMCC_ERROR_NOT_BOUND, error);
    EXPECT_EQ("(not opened)", content("/./inner", &error));
    EXPECT_EQ(DSMCC_ERROR_NOT_BOUND, error);
}

// A dump writes only under its folder: a binding named "../escaped" writes nothing beside it.
TEST_F(BiopTest, ADumpStaysInItsFolder) {
    publish({dsmcctest::binding("ok", "fil", fileIor(1, 2)), dsmcctest::binding("../escaped", "fil", fileIor(1, 3)),
             dsmcctest::binding("..", "fil", fileIor(1, 3)), dsmcctest::binding("d", "dir", fileIor(1, 4))});
    std::string parent = testRootFolder() + "/out";
    mkdir(parent.c_str(), 0755);
    BIOP_ID gateway = *carousel.getServiceGateway();
    EXPECT_TRUE(gateway.DumpAllObjectsToFile(parent + "/dump"));
    struct stat info;
    EXPECT_EQ(0, stat((parent + "/dump/ok").c_str(), &info));
    EXPECT_EQ(0, stat((parent + "/dump/d/inner").c_str(), &info));
    EXPECT_NE(0, stat((parent + "/escaped").c_str(), &info));
}

TEST(BiopStreamMessage, FindsTheProgramUseTap) {
    Writer body;
    body.u8(3).u16(0).u16(0x0019).u16(0x0042).u8(0).u16(0).u16(0x0017).u16(1).u8(0).u16(0).u16(0x0018).u16(2).u8(0);
    Bytes message = dsmcctest::biopMessage({5}, "str", Bytes(), body.get());
    BIOP_StreamMessage stream;
    ASSERT_TRUE(stream.LoadsFromStream(message.data(), unsigned(message.size())));
    EXPECT_TRUE(stream.IsProgramUse());
    EXPECT_EQ(0x42u, stream.GetProgramUseAssocTag());
}

TEST(BiopStreamEventMessage, GivesIdsToNamesInOrderAndDropsEmptyNames) {
    Bytes three = dsmcctest::streamEventMessage({5}, {std::string("one\0", 4), std::string("two\0", 4), std::string("six\0", 4)},
                                                {10, 20});
    BIOP_StreamEventMessage events;
    ASSERT_TRUE(events.LoadsFromStream(three.data(), unsigned(three.size())));
    std::string names;
    events.getEvents(names);
    EXPECT_EQ("one,two", names);
    EXPECT_STREQ("two", events.eventName(20));
    EXPECT_EQ(nullptr, events.eventName(30));
    EXPECT_TRUE(events.IsProgramUse());
    EXPECT_TRUE(events.IsEventUse());
    EXPECT_EQ(0x11u, events.GetEventUseAssocTag());

    EXPECT_FALSE(events.streamEventArrived(99, 4));
    EXPECT_TRUE(events.streamEventArrived(10, 4));
    EXPECT_TRUE(events.streamEventArrived(20, 5));
    EXPECT_EQ(4u, events.entries()[0].lastVersion);
    events.resetVersions("two");
    EXPECT_EQ(4u, events.entries()[0].lastVersion);
    EXPECT_EQ(255u, events.entries()[1].lastVersion);
    events.resetVersions(nullptr);
    EXPECT_EQ(255u, events.entries()[0].lastVersion);

    // A name of length 0 is dropped with its id: the next name keeps its own.
    Bytes empty = dsmcctest::streamEventMessage({5}, {std::string(), std::string("go\0", 3)}, {1, 2});
    ASSERT_TRUE(events.LoadsFromStream(empty.data(), unsigned(empty.size())));
    dsmcc::VectorOfStreamEvent list;
    events.getEvents(list);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("go", list[0].name());
    EXPECT_EQ(2u, list[0].eventId());

    // Names or ids past the message's end fail the parse.
    EXPECT_EQ(-1, dsmcctest::firstCutThatLoads(three, [&events](const unsigned char* bytes, unsigned length) {
                  return events.LoadsFromStream(bytes, length);
              }));
}

}  // namespace bioptest
