// Writing a new image: the burner over the porting layer's temporary image, the module writer's
// offsets in direct write mode, and reading a written area back in chunks.
#include "UpdateTestSupport.h"
#include "update/Burner.h"
#include "update/DiruZephrin.h"
#include "update/OadSignature.h"
#include "update/ZephrinFlashImageSource.h"
#include "update/ZephrinModuleWriter.h"

#include <memory>

namespace burnertest {

using namespace updatetest;

// Reads the file afresh on each call, so a comparison made after a write sees what is on disk
// then, while a stored result stays a snapshot from before.
Bytes temporaryImage() { return readBytes(rootPath("/root/oad/tmp.bin")); }

TEST(SolvaneBurner, WritesAtOnceIntoTheNewImage) {
    CountedPointerOfBurner burner = platformSpecificBurner(298);
    ASSERT_FALSE(burner.isNull());
    EXPECT_EQ(298ul, burner->version());
    EXPECT_EQ(0ul, burner->GetCodeSize());
    // The size is only declared here: the image compared below is 120 bytes long, not padded to
    // 4096.
    burner->SetCodeSize(4096);
    EXPECT_EQ(4096ul, burner->GetCodeSize());
    Bytes first(100, 0xA1), second(20, 0xB2);
    CountedPointerOfDCFProcessorBuffer none;
    ASSERT_TRUE(burner->burn(first.data(), 100, 0, false, nullptr, none, false));
    // Offset 100 is directly behind the first block. The file is compared before
    // doAnyQueuedBurns() is called, so the bytes must be there as soon as burn() returns.
    ASSERT_TRUE(burner->burn(second.data(), 20, 100, false, nullptr, none, false));
    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(expected, temporaryImage());
    // The porting layer has no absolute flash offsets for an update.
    EXPECT_FALSE(burner->burn(second.data(), 20, 0, true, nullptr, none, false));
    EXPECT_TRUE(burner->doAnyQueuedBurns());
    // The permission is automatic until the call with an argument changes it; the second read
    // shows that the new value was kept.
    EXPECT_EQ(DIRU_DOWNLOAD_TYPE_AUTOMATIC, static_cast<const Burner&>(*burner).userPermissionRequested());
    EXPECT_TRUE(burner->userPermissionRequested(DIRU_DOWNLOAD_TYPE_PERMISSION));
    EXPECT_EQ(DIRU_DOWNLOAD_TYPE_PERMISSION, static_cast<const Burner&>(*burner).userPermissionRequested());
}

TEST(ZephrinModuleWriter, SkipsBytesBeforeTheModuleOffset) {
    ZephrinModuleWriter writer(100);
    Bytes block(50);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i);
    // 60..109: its last 10 bytes land at 0.
    ASSERT_TRUE(writer.acceptBlock(block.data(), 50, 60));
    EXPECT_EQ(Bytes(block.begin() + 40, block.end()), temporaryImage());
    // 110..159 lands at 10.
    Bytes next(50, 0xEE);
    ASSERT_TRUE(writer.acceptBlock(next.data(), 50, 110));
    Bytes image = temporaryImage();
    // 10 bytes from the first block and 50 from this one: 110 - 100 puts it right behind them.
    ASSERT_EQ(60u, image.size());
    EXPECT_EQ(next, Bytes(image.begin() + 10, image.end()));
    // 0..99 lies wholly before the offset: nothing is written.
    Bytes before(100, 0x55);
    // A block that is skipped whole still counts as accepted, so the result is true although the
    // image does not change.
    EXPECT_TRUE(writer.acceptBlock(before.data(), 100, 0));
    EXPECT_EQ(image, temporaryImage());
    std::unique_ptr<AnyModuleBlockReceiver> copy(writer.clone());
    // The clone must carry the offset 100: module byte 100 then lands at 0 and replaces the 40
    // that the first block left there.
    ASSERT_TRUE(copy->acceptBlock(before.data(), 1, 100));
    EXPECT_EQ(0x55, temporaryImage()[0]);
}

// A reader that records its calls; it fails at failAt.
struct RecordingReader {
    // The source takes a plain function pointer, so the reader has no object and its state is
    // static; a test has to reset it before use.
    static std::vector<std::pair<unsigned, unsigned>> calls;
    static unsigned failAt;
    static bool read(unsigned char* buffer, unsigned length, unsigned offset, bool, bool) {
        // Recorded before the failure check, so a refused read is listed too.
        calls.emplace_back(offset, length);
        if (offset == failAt) return false;
        for (unsigned i = 0; i < length; ++i) buffer[i] = static_cast<unsigned char>(offset + i);
        return true;
    }
};
std::vector<std::pair<unsigned, unsigned>> RecordingReader::calls;
// No read in these tests starts at this offset, so by default nothing fails.
unsigned RecordingReader::failAt = ~0u;

TEST(ZephrinFlashImageSource, YieldsChunksUntilTheEnd) {
    RecordingReader::calls.clear();
    RecordingReader::failAt = ~0u;
    ZephrinFlashImageSource source(1024, 2500, 10, false, false, &RecordingReader::read);
    std::vector<unsigned long> sizes;
    unsigned long length = 0;
    while (const unsigned char* chunk = source.getData(length)) {
        sizes.push_back(length);
        // The last recorded read must be the one that filled this chunk, so the source may not
        // read ahead.
        EXPECT_EQ(static_cast<unsigned char>(RecordingReader::calls.back().first), chunk[0]);
    }
    EXPECT_EQ((std::vector<unsigned long>{1024, 1024, 452}), sizes);
    // Offsets start at the area's 10 and advance by the chunk size; the last read is cut to 2500 -
    // 2048 = 452 bytes.
    EXPECT_EQ((std::vector<std::pair<unsigned, unsigned>>{{10, 1024}, {1034, 1024}, {2058, 452}}), RecordingReader::calls);
    EXPECT_FALSE(source.failed());

    // A failed read ends the source, and a digest over it does not match.
    RecordingReader::failAt = 1034;
    ZephrinFlashImageSource broken(1024, 2500, 10, false, false, &RecordingReader::read);
    EXPECT_NE(nullptr, broken.getData(length));
    EXPECT_EQ(nullptr, broken.getData(length));
    // Offset 2058 would read well, so another null shows that the source does not step over the
    // failed chunk.
    EXPECT_EQ(nullptr, broken.getData(length));
    EXPECT_TRUE(broken.failed());
}

// The written image read back through the host functions matches its digest.
TEST(ZephrinFlashImageSource, ReadsBackTheWrittenImage) {
    Bytes image(5000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 13);
    ASSERT_TRUE(DIRU_ZephrinWriteBytesToFlash(image.data(), 5000, 0, false, false));
    // The same 4000 bytes that the area below covers, from offset 100 up to 4099.
    writeBytes(rootPath("/image.bin"), Bytes(image.begin() + 100, image.begin() + 4100));
    ASSERT_TRUE(run("sha256sum '" + rootPath("/image.bin") + "' | cut -c1-64 > '" + rootPath("/digest.txt") + "'"));
    Bytes digest = readBytes(rootPath("/digest.txt"));
    ZephrinFlashImageSource area(1024, 4000, 100, false, false, &DIRU_ZephrinReadBytesFromFlash);
    EXPECT_EQ(1, quolt_oad_verify_textual_digest_incrementally(area, digest.data(), digest.size()));
    // 100 + 4901 is 5001, one byte past the 5000 written, so the last chunk reaches beyond the
    // image and the digest must not match.
    ZephrinFlashImageSource beyond(1024, 4901, 100, false, false, &DIRU_ZephrinReadBytesFromFlash);
    EXPECT_EQ(0, quolt_oad_verify_textual_digest_incrementally(beyond, digest.data(), digest.size()));
}

}  // namespace burnertest
