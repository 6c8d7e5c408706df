// Modules and their storage: block assembly, inflation, backups, reader counts and the lookup of
// objects, with the sizes a DII may announce kept within the cache.
#include "DsmccTestCarousel.h"

#include "dsmcc_src/AnyModuleStorage.h"
#include "dsmcc_src/Download_Data_Block.h"
#include "dsmcc_src/MemoryModuleStorage.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace moduletest {

using dsmcctest::Bytes;
using dsmcctest::TestCarousel;
using dsmcctest::Writer;

const unsigned kPid = 0x200;

// One DDB block of a module.
struct Block {
    Bytes body;
    Download_Data_Block ddb;
    Block(unsigned moduleId, unsigned version, unsigned number, const Bytes& data)
        : body(dsmcctest::ddbBody(moduleId, version, number, data)) {
        ddb.LoadsFromStream(body.data(), unsigned(body.size()));
    }
};

TEST(DsmccMemoryModuleStorage, KeepsBuffersWithinTheirSizesAndCountsThem) {
    CacheManager cache;
    cache.Reset();
    MemoryModuleStorage storage(cache);
    EXPECT_EQ(0u, storage.memoryUsed());
    EXPECT_EQ(36u, storage.memorySize());

    ASSERT_TRUE(storage.allocateStorage(2, kPid, 1, 10));
    const unsigned char data[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_TRUE(storage.storeBlock(2, data, 0, 10));
    ASSERT_TRUE(storage.allocateStorage(2, kPid, 1, 10));  // the same size keeps the buffer
    EXPECT_EQ(10, storage.retrievePointer(2)[9]);
    EXPECT_FALSE(storage.storeBlock(2, data + 1, 1, 10));  // one byte past the end
    EXPECT_EQ(2, storage.retrievePointer(2)[1]);
    EXPECT_FALSE(storage.storeBlock(3, data, 0, 1));
    EXPECT_EQ(10u, cache.currentCacheSize());

    ASSERT_TRUE(storage.allocateStorage(1, kPid, 1, 50));
    EXPECT_EQ(60u, cache.currentCacheSize());
    ASSERT_TRUE(storage.storeBlock(2, data, 0, 5));  // a store of inflated bytes frees the compressed
    EXPECT_EQ(nullptr, storage.retrievePointer(1));
    EXPECT_EQ(10u, cache.currentCacheSize());

    ASSERT_TRUE(storage.backupUncompressedStorage());
    storage.retrievePointer(3)[0] = 99;
    EXPECT_FALSE(storage.backupUncompressedStorage());
    EXPECT_EQ(99, storage.retrievePointer(3)[0]);
    EXPECT_EQ(20u, cache.currentCacheSize());
    storage.clear();
    EXPECT_EQ(0u, cache.currentCacheSize());
    EXPECT_FALSE(storage.backupAvailable());
}

// The cache limit holds: an allocation that eviction cannot fit is refused.
TEST(DsmccMemoryModuleStorage, AnAllocationTheCacheCannotHoldIsRefused) {
    CacheManager cache(1000);
    cache.Reset();
    MemoryModuleStorage storage(cache);
    EXPECT_TRUE(storage.allocateStorage(2, kPid, 1, 900));
    MemoryModuleStorage other(cache);
    EXPECT_FALSE(other.allocateStorage(2, kPid, 2, 200));
    EXPECT_EQ(nullptr, other.retrievePointer(2));
    EXPECT_EQ(900u, cache.currentCacheSize());
    EXPECT_TRUE(cache.HasCacheExceededLimit());
}

class ModuleTest : public ::testing::Test {
protected:
    ModuleTest() : carousel(cache) { cache.Reset(); }
    Module& module(unsigned size, unsigned blockSize, bool compressed = false, unsigned inflated = 0) {
        Module* m = carousel.createModule(1, kPid);
        EXPECT_TRUE(m->SetAttributes(1, size, compressed ? inflated : size, blockSize, 7, compressed, kPid, 1000));
        return *m;
    }
    void accept(Module& m, unsigned number, const Bytes& data) { m.AcceptNewBlock(Block(1, 7, number, data).ddb); }

    CacheManager cache;
    TestCarousel carousel;
};

TEST_F(ModuleTest, CountsItsBlocksOnceEach) {
    Module& m = module(10000, 4066);
    EXPECT_EQ(3u, m.GetNumSections());
    accept(m, 2, Bytes(10000 - 2 * 4066 + 1, 3));  // one byte past the module: ignored
    EXPECT_EQ(0u, m.GetPercentageComplete());
    accept(m, 0, Bytes(4066, 1));
    accept(m, 2, Bytes(10000 - 2 * 4066, 3));
    EXPECT_EQ(66u, m.GetPercentageComplete());
    accept(m, 2, Bytes(10000 - 2 * 4066, 9));  // the same block again is stored once
    EXPECT_EQ(66u, m.GetPercentageComplete());
    accept(m, 7, Bytes(10, 2));                 // beyond the block count
    EXPECT_EQ(66u, m.GetPercentageComplete());
    accept(m, 1, Bytes(4066, 2));
    EXPECT_EQ(100u, m.GetPercentageComplete());
    ASSERT_TRUE(m.UncompressModule());
    EXPECT_EQ(3, m.inflatedBytes()[9999]);
}

TEST_F(ModuleTest, StoresCachePrioritiesUpTo126) {
    Module& m = module(100, 100);
    EXPECT_FALSE(m.SetCachePriority(127));
    EXPECT_FALSE(m.SetCachePriority(-1));
    EXPECT_TRUE(m.SetCachePriority(126));
    EXPECT_EQ(126, m.GetCachePriority());
}

// What a DII announces is refused when the cache could never hold it.
TEST_F(ModuleTest, RefusesSizesTheCacheCouldNeverHold) {
    Module* m = carousel.createModule(1, kPid);
    struct Case {
        const char* what;
        unsigned size, inflated, blockSize;
        bool compressed;
    };
    const Case cases[] = {
        {"1 KiB announcing 4 GiB inflated", 1024, 0xFFFFFFFF, 4066, true},
        {"4 GiB module", 0xFFFFFFFF, 0xFFFFFFFF, 4066, false},
        {"more than 65,536 blocks", 70000, 70000, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(m->SetAttributes(1, c.size, c.inflated, c.blockSize, 1, c.compressed, kPid, 0)) << c.what;
        EXPECT_EQ(0u, m->GetNumSections()) << c.what;
        m->AcceptNewBlock(Block(1, 1, 0, Bytes(1, 0)).ddb);
        EXPECT_EQ(0u, m->GetPercentageComplete()) << c.what;
        EXPECT_EQ(0u, cache.currentCacheSize()) << c.what;
    }
    EXPECT_TRUE(m->SetAttributes(1, 70000, 70000, 2, 1, false, kPid, 0));
    EXPECT_EQ(35000u, cache.currentCacheSize());  // the block bitmap counts in the cache
}

// The same through a broadcast DII and its blocks: the module announcing 4 GiB is never collected.
TEST_F(ModuleTest, ABroadcastModuleAnnouncing4GiBIsNotCollected) {
    Bytes small(1024, 'x');
    dsmcctest::publish(carousel, kPid, {{1, small, true, 0xFFFFFFFF}}, 1, {1});
    Module* m = carousel.findModule(1, kPid);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(0u, m->GetPercentageComplete());
    EXPECT_LT(cache.currentCacheSize(), 100u);
}

// Inflation writes exactly the announced size: a module inflating to more fails with 2000.
TEST_F(ModuleTest, AModuleInflatingPastItsAnnouncedSizeFails) {
    Writer content;
    content.bytes(dsmcctest::directoryMessage({1}, {}, "srg"));
    content.bytes(dsmcctest::fileMessage({2}, std::string(5000, 'z')));
    dsmcctest::publish(carousel, kPid, {{1, content.get(), true, 1000}}, 1, {1});
    Module* m = carousel.findModule(1, kPid);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(100u, m->GetPercentageComplete());
    EXPECT_EQ(1000u, m->GetInflatedSize());
    FileRequest request("/", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_FALSE(carousel.open(request));
    EXPECT_EQ(DSMCC_ERROR_INFLATE, request.GetErrorCode());
    // The module was reset and asked for again.
    EXPECT_EQ(0u, m->GetPercentageComplete());
    ASSERT_FALSE(carousel.requestedModules.empty());
    EXPECT_EQ(std::make_pair(1u, kPid), carousel.requestedModules.back());
    EXPECT_LE(cache.currentCacheSize(), 100u);
}

TEST_F(ModuleTest, CorruptZlibDataFailsWith2000AndTheModuleIsCollectedAgain) {
    Writer content;
    content.bytes(dsmcctest::directoryMessage({1}, {dsmcctest::binding("f", "fil", dsmcctest::ior(1, 1, {2}, kPid))}, "srg"));
    content.bytes(dsmcctest::fileMessage({2}, "file"));
    Bytes compressed(compressBound(uLong(content.size())));
    uLongf length = uLongf(compressed.size());
    compress2(compressed.data(), &length, content.get().data(), uLong(content.size()), 9);
    compressed.resize(length);
    compressed[length / 2] ^= 0xFF;
    compressed[length / 2 + 1] ^= 0xFF;
    carousel.assembler(kPid).setBootPid(true);
    carousel.feed(kPid, dsmcctest::section(0x1002, 0x80010002,
                                           dsmcctest::diiBody(1, 4066, {{1, unsigned(length), 1, kPid, true, unsigned(content.size()), 0}})));
    carousel.feed(kPid, dsmcctest::section(0x1003, 1, dsmcctest::ddbBody(1, 1, 0, compressed)));
    carousel.feed(kPid, dsmcctest::section(0x1006, 0x80000002, dsmcctest::dsiBody(dsmcctest::ior(1, 1, {1}, kPid, 0, "srg"))));
    FileRequest request("/f", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_FALSE(carousel.open(request));
    EXPECT_EQ(DSMCC_ERROR_INFLATE, request.GetErrorCode());
    FileRequest again("/f", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    carousel.requestedModules.clear();
    EXPECT_FALSE(carousel.open(again));
    EXPECT_EQ(DSMCC_NO_ERROR, again.GetErrorCode());  // waiting for the module, collected anew
    EXPECT_EQ(1u, carousel.requestedModules.size());
}

// A refresh (cache priority 0) backs the module up and collects it again; other requests are
// served from the backup meanwhile, and each closed file gives up its own reader, so the backup
// goes once the new copy is complete and the last file reading it is closed.
TEST_F(ModuleTest, ARefreshServesTheBackupUntilTheNewCopyIsCompleteAndItsReadersClosed) {
    Writer content;
    content.bytes(dsmcctest::directoryMessage({1}, {dsmcctest::binding("a", "fil", dsmcctest::ior(1, 1, {2}, kPid)),
                                                    dsmcctest::binding("b", "fil", dsmcctest::ior(1, 1, {3}, kPid))},
                                              "srg"));
    content.bytes(dsmcctest::fileMessage({2}, "alpha"));
    content.bytes(dsmcctest::fileMessage({3}, "beta"));
    dsmcctest::publish(carousel, kPid, {{1, content.get(), true, 0}}, 1, {1});
    Module* m = carousel.findModule(1, kPid);
    ASSERT_EQ(100u, m->GetPercentageComplete());

    FileRequest refresh("/a", FileRequest::URGENT, 0, nullptr, nullptr, 0, false);
    EXPECT_FALSE(carousel.open(refresh));
    EXPECT_TRUE(m->BackupAvailable());
    EXPECT_EQ(0u, m->GetPercentageComplete());

    FileRequest a("/a", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    FileRequest b("/b", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    ASSERT_TRUE(carousel.open(a));
    ASSERT_TRUE(carousel.open(b));
    EXPECT_EQ("beta", std::string(reinterpret_cast<const char*>(b.GetDataPtr()), b.GetFileSize()));
    FileRequest fresh("/a", FileRequest::URGENT, -2, nullptr, nullptr, 0, false);
    EXPECT_FALSE(carousel.open(fresh));  // a waiting refresh is never served from the backup

    dsmcctest::publish(carousel, kPid, {{1, content.get(), true, 0}}, 1, {1});
    EXPECT_EQ(100u, m->GetPercentageComplete());
    EXPECT_TRUE(m->BackupAvailable());  // both files still read it
    TestCarousel::close(a);
    EXPECT_TRUE(m->BackupAvailable());  // b still reads it
    TestCarousel::close(b);
    EXPECT_FALSE(m->BackupAvailable());
    EXPECT_EQ(0u, m->GetOpenCount());
}

// A directory lookup that fails ends the walk: a later message of the same key is not opened.
TEST_F(ModuleTest, AFailedDirectoryLookupEndsTheWalk) {
    Writer content;
    content.bytes(dsmcctest::directoryMessage({1}, {dsmcctest::binding("a", "fil", dsmcctest::ior(1, 1, {2}, kPid))}, "srg"));
    content.bytes(dsmcctest::fileMessage({1}, "same key"));
    dsmcctest::publish(carousel, kPid, {{1, content.get(), false, 0}}, 1, {1});
    FileRequest request("/x", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_FALSE(carousel.open(request));
    EXPECT_EQ(DSMCC_ERROR_NOT_BOUND, request.GetErrorCode());
    EXPECT_EQ(nullptr, request.GetFilePtr());
}

std::string contentOf(const FileRequest& request) {
    return std::string(reinterpret_cast<const char*>(request.GetDataPtr()), request.GetFileSize());
}

// A file of a module stays readable whatever another open of the same module gives: the open of
// a file whose length is false fails and takes nothing, and the module is collected again only
// once its last file is closed (at the next open).
TEST_F(ModuleTest, AFailedOpenLeavesTheModuleOfTheFilesOpenBeforeItInPlace) {
    dsmcctest::publish(carousel, kPid, {{1, dsmcctest::goodAndFalseFileModule(kPid), false, 0}}, 1, {0, 0, 0, 1});
    Module* m = carousel.findModule(1, kPid);
    ASSERT_EQ(100u, m->GetPercentageComplete());
    FileRequest ok("/ok", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    ASSERT_TRUE(carousel.open(ok));
    carousel.requestedModules.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        FileRequest bad("/bad", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        EXPECT_FALSE(carousel.open(bad));
        EXPECT_EQ(DSMCC_ERROR_GENERAL, bad.GetErrorCode());
        EXPECT_EQ(nullptr, bad.GetFilePtr());
    }
    EXPECT_EQ("the good file's bytes", contentOf(ok));  // read from the module's bytes
    EXPECT_EQ(100u, m->GetPercentageComplete());
    EXPECT_EQ(1u, m->GetOpenCount());
    EXPECT_TRUE(carousel.requestedModules.empty());
    FileRequest second("/ok", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    ASSERT_TRUE(carousel.open(second));  // still cached
    TestCarousel::close(ok);
    EXPECT_EQ("the good file's bytes", contentOf(second));
    EXPECT_TRUE(carousel.requestedModules.empty());
    TestCarousel::close(second);
    EXPECT_EQ(0u, m->GetOpenCount());
    FileRequest third("/ok", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_FALSE(carousel.open(third));
    EXPECT_EQ(DSMCC_NO_ERROR, third.GetErrorCode());  // waits: the broken bytes are collected again
    EXPECT_EQ(0u, m->GetPercentageComplete());
    EXPECT_EQ(std::make_pair(1u, kPid), carousel.requestedModules.back());
}

// A module of nothing but a file with a false length is collected again at once.
TEST_F(ModuleTest, AFailedOpenOfAModuleNothingReadsCollectsItAgain) {
    dsmcctest::publish(carousel, kPid, {{1, dsmcctest::goodAndFalseFileModule(kPid), false, 0}}, 1, {0, 0, 0, 1});
    carousel.requestedModules.clear();
    FileRequest bad("/bad", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_FALSE(carousel.open(bad));
    EXPECT_EQ(0u, carousel.findModule(1, kPid)->GetPercentageComplete());
    EXPECT_EQ(1u, carousel.requestedModules.size());
}

// A directory that binds itself, or one above it, ends the walk of a path there (and a dump does
// not go round): the paths through it fail, the rest of the tree opens and dumps.
TEST_F(ModuleTest, ADirectoryMetAgainOnItsPathEndsTheWalk) {
    Writer content;
    content.bytes(dsmcctest::directoryMessage({1},
                                              {dsmcctest::binding("me", "dir", dsmcctest::ior(1, 1, {1}, kPid, 0xFFFFFFFF, "dir")),
                                               dsmcctest::binding("d", "dir", dsmcctest::ior(1, 1, {4}, kPid, 0xFFFFFFFF, "dir"))},
                                              "srg"));
    content.bytes(dsmcctest::directoryMessage({4}, {dsmcctest::binding("up", "dir", dsmcctest::ior(1, 1, {1}, kPid, 0xFFFFFFFF, "dir")),
                                                    dsmcctest::binding("f", "fil", dsmcctest::ior(1, 1, {2}, kPid))}));
    content.bytes(dsmcctest::fileMessage({2}, "file"));
    dsmcctest::publish(carousel, kPid, {{1, content.get(), false, 0}}, 1, {1});
    for (const char* path : {"/me", "/me/d", "/d/up", "/d/up/d/f"}) {
        FileRequest request(path, FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        EXPECT_FALSE(carousel.open(request)) << path;
        EXPECT_EQ(DSMCC_ERROR_LOOP, request.GetErrorCode()) << path;
    }
    FileRequest file("/d/f", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    ASSERT_TRUE(carousel.open(file));
    EXPECT_EQ("file", contentOf(file));
    TestCarousel::close(file);
    // The same request walked again starts with an empty path.
    FileRequest twice("/d", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_TRUE(carousel.open(twice));
    EXPECT_TRUE(carousel.open(twice));

    std::string folder = testRootFolder() + "/loop";
    BIOP_ID gateway = *carousel.getServiceGateway();
    gateway.DumpAllObjectsToFile(folder);
    struct stat info;
    EXPECT_EQ(0, stat((folder + "/d/f").c_str(), &info));
    EXPECT_NE(0, stat((folder + "/me").c_str(), &info));
    EXPECT_NE(0, stat((folder + "/d/up").c_str(), &info));
}

// A storage that records stores without holding any bytes.
class RecordingStorage : public AnyModuleStorage {
public:
    bool allocateStorage(int, unsigned, unsigned, unsigned) override { return true; }
    bool storeBlock(int, const unsigned char*, unsigned offset, unsigned) override {
        offsets.push_back(offset);
        return true;
    }
    const unsigned char* retrieveBiopHeaderPointer(int, unsigned) override { return nullptr; }
    unsigned char* retrievePointer(int) override { return nullptr; }
    void releasePointer(int, bool) override {}
    bool backupUncompressedStorage() override { return false; }
    bool backupAvailable() const override { return false; }
    void removeBackup() override {}
    void clear() override {}
    unsigned memorySize() const override { return 0; }
    unsigned memoryUsed() const override { return 0; }
    unsigned retrieveSize(int) const override { return 0; }
    std::vector<unsigned> offsets;
};

// The end of a block is computed in 64 bits: one that would wrap past 4 GiB is not stored.
TEST(DsmccModuleBlocks, ABlockEndingPast4GiBIsNotStored) {
    CacheManager cache(0xFFFFFFFF);
    cache.Reset();
    RecordingStorage* storage = new RecordingStorage;
    Module m(nullptr, storage, cache);
    ASSERT_TRUE(m.SetAttributes(1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFF000, 1, false, kPid, 0));
    ASSERT_EQ(2u, m.GetNumSections());
    m.AcceptNewBlock(Block(1, 1, 1, Bytes(4096, 0)).ddb);
    EXPECT_TRUE(storage->offsets.empty());
    m.AcceptNewBlock(Block(1, 1, 1, Bytes(4095, 0)).ddb);
    ASSERT_EQ(1u, storage->offsets.size());
    EXPECT_EQ(0xFFFFF000u, storage->offsets[0]);
}

}  // namespace moduletest
