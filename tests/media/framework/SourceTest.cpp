// The file source over the porting layer's files, the stream cache on the recording drive and
// the judgements of how much of a source is cached.
#include "media/framework/ActiveFileCachedSource.h"
#include "media/framework/SourceCache.h"
#include "media/framework/ZazFsSource.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/media/framework/FrameworkTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

using namespace Media;

namespace {

class Sources : public ::testing::Test {
protected:
    void SetUp() override {
        zaz_fs_set_initialised(true);
        // QUOLT_ROOT must be set before these tests run, since a std::string cannot be built from
        // a null pointer. Test files and the stream cache share this folder.
        m_root = getenv("QUOLT_ROOT");
        ActiveFileCachedSource::setCacheFolder(m_root.c_str());
    }
    void TearDown() override { zaz_fs_set_initialised(false); }
    std::string m_root;
};

TEST(ZazFsSourceTest, WhatItCanRead) {
    struct Case {
        const char* spec;
        bool readable;
    };
    // Accepted are a digit, a comma, a lower-case letter and ":/", or else an absolute path. Each
    // refused entry breaks one part of that form. The files need not exist, as the text alone
    // decides.
    const Case cases[] = {{"0,a:/films/x.srt", true}, {"3,c:/x", true},     {"a,a:/x", false},
                          {"0,A:/x", false},          {"0,a:x", false},      {"0;a:/x", false},
                          {"/mnt/usb/x.srt", true},   {"relative.srt", false}, {"", false}};
    ZazFsSource source;
    for (const Case& c : cases) EXPECT_EQ(c.readable, source.canRead(c.spec)) << c.spec;
    // Well formed but 2105 characters long, so only its length can make it fail.
    EXPECT_FALSE(source.canRead(("0,a:/" + std::string(2100, 'x')).c_str()));
}

TEST_F(Sources, AFileSourceReadsSeeksAndTellsItsSizeWithoutMoving) {
    // Two dots in the name: the type must come from what follows the last one.
    std::string path = m_root + "/film.name.srt";
    frameworktest::writeFile(path, "0123456789");
    ZazFsSource prototype;
    AnySource* source = prototype.clone(path.c_str());
    ASSERT_NE(nullptr, source);
    EXPECT_STREQ("srt", source->mimeType());
    uint8_t buffer[4];
    EXPECT_EQ(4u, source->read(buffer, 4));
    // Starts at 9 so that the check for 0 proves size wrote the high word.
    uint32_t high = 9;
    uint32_t low = 0;
    ASSERT_TRUE(source->size(high, low));
    EXPECT_EQ(0u, high);
    EXPECT_EQ(10u, low);
    ASSERT_TRUE(source->tell(high, low));
    EXPECT_EQ(4u, low);
    // From 4, two further on is 6, so the next read returns "6789" and ends exactly at the size of
    // 10.
    EXPECT_TRUE(source->seek(0, 2, AnySource::FROM_CURRENT));
    EXPECT_EQ(4u, source->read(buffer, 4));
    EXPECT_EQ('6', buffer[0]);
    // The end of the file: nothing more, and no failure.
    EXPECT_EQ(0u, source->read(buffer, 4));
    delete source;
    frameworktest::writeFile(m_root + "/noextension", "x");
    source = prototype.clone((m_root + "/noextension").c_str());
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(nullptr, source->mimeType());
    delete source;
    EXPECT_EQ(nullptr, prototype.clone((m_root + "/absent.srt").c_str()));
}

// A stream that hands out its bytes when the test lets it, then ends.
class GatedStream : public frameworktest::MemorySource {
public:
    explicit GatedStream(std::string bytes) : MemorySource(std::move(bytes), true) {}
    // Blocks until bytes are allowed or the gate is closed. Closing does not discard an allowance
    // still open: 0 is returned for the closed gate only once none is left.
    uint32_t read(uint8_t* buffer, uint32_t length) override {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_wake.wait(hold, [&] { return m_allowed > 0 || m_closed; });
        if (m_allowed == 0) return 0;
        uint32_t n = MemorySource::read(buffer, std::min(length, m_allowed));
        // Bounded by the allowance itself, so the unsigned count cannot wrap below zero.
        m_allowed -= std::min(m_allowed, n);
        if (n == 0) m_closed = true;
        return n;
    }
    void allow(uint32_t bytes) {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_allowed += bytes;
        m_wake.notify_all();
    }
    void close() {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_closed = true;
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    uint32_t m_allowed = 0;
    bool m_closed = false;
};

TEST_F(Sources, TheCacheServesReadersAsTheStreamArrives) {
    std::string bytes;
    // The letters repeat every 26 bytes, so data from a wrong offset shows up in the comparisons:
    // offset 99990 holds 'u' (99990 % 26 = 20), offset 0 holds 'a'.
    for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
    GatedStream* stream = new GatedStream(bytes);
    ActiveFileCachedSource cached(stream);
    ASSERT_TRUE(cached.open());
    EXPECT_TRUE(cached.isCached());
    EXPECT_TRUE(cached.isStreamed());
    EXPECT_EQ(nullptr, cached.clone("x"));
    // Nothing has been let through yet, so the cache is neither complete nor enough to start.
    EXPECT_FALSE(isSourceFullyCached(&cached));
    EXPECT_FALSE(isSourceCachedEnoughForPlayback(&cached, 0));
    // A reader waiting for exactly what the next copy step writes is woken by that step.
    stream->allow(5000);
    uint8_t buffer[5000];
    EXPECT_EQ(5000u, cached.read(buffer, 5000));
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data(), 5000));
    // More than the 95000 bytes left, on purpose. The spare 5000 let the copier make the read that
    // returns 0 and so find the end; with an exact allowance it would wait at the gate and copying
    // would not finish.
    stream->allow(100000);
    ASSERT_TRUE(testsupport::waitFor([&] { return !cached.isCopying(); }, 30000));
    // The whole stream is cached: enough at any position, and fully.
    EXPECT_TRUE(isSourceCachedEnoughForPlayback(&cached, 0));
    EXPECT_TRUE(isSourceFullyCached(&cached));
    ASSERT_TRUE(cached.seek(0, 99990, AnySource::FROM_START));
    // Only 10 of the 100000 bytes follow offset 99990. With the copying over, the read returns
    // these and does not wait for the other 90.
    EXPECT_EQ(10u, cached.read(buffer, 100));
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data() + 99990, 10));
}

TEST_F(Sources, AStreamedSourceOfSizeZeroIsNotFullyCached) {
    // A streamed source with a size of 0 does not count as complete, whereas the plain file below
    // does, because it is not streamed.
    frameworktest::MemorySource empty("", true);
    EXPECT_FALSE(isSourceFullyCached(&empty));
    frameworktest::MemorySource file("abc", false);
    EXPECT_TRUE(isSourceFullyCached(&file));
}

TEST_F(Sources, ASeekBeyondFourGibibytesInTheCacheReadsThere) {
    // No bytes are ever allowed, so the copier writes nothing to the cache file while the test
    // edits it.
    GatedStream* stream = new GatedStream("");
    ActiveFileCachedSource cached(stream);
    ASSERT_TRUE(cached.open());
    // The cache file made sparse beyond 4 GiB, with a mark at 4 GiB + 1 (and a decoy at 1).
    std::string cache = m_root + "/SRCCACHE.VID";
    // Opened without O_CREAT: the file must already be there, made by cached.open().
    int fd = ::open(cache.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift, because shifting a 32-bit int by 32 is undefined. The
    // result is 4294967297.
    const off_t far = (static_cast<off_t>(1) << 32) + 1;
    ASSERT_EQ(1, pwrite(fd, "M", 1, far));
    // If the high word of the seek were lost, the read would land here and return 'd' in place of
    // 'M'.
    ASSERT_EQ(1, pwrite(fd, "d", 1, 1));
    ::close(fd);
    ASSERT_TRUE(cached.seek(1, 1, AnySource::FROM_START));
    uint8_t byte = 0;
    EXPECT_EQ(1u, cached.read(&byte, 1));
    EXPECT_EQ('M', byte);
    uint32_t high = 0;
    uint32_t low = 0;
    // One byte past the mark: 4 GiB + 2, as high 1 and low 2. The cached range below has the same
    // length, since the mark is the file's last byte.
    ASSERT_TRUE(cached.tell(high, low));
    EXPECT_EQ(1u, high);
    EXPECT_EQ(2u, low);
    AnySource::CachedRange range;
    ASSERT_TRUE(cached.getCachedRange(range));
    EXPECT_EQ(1u, range.lengthHigh);
    EXPECT_EQ(2u, range.lengthLow);
    // Lets a copier still waiting in read return before cached goes out of scope.
    stream->close();
    unlink(cache.c_str());
}

}  // namespace
