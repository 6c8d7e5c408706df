// The over-air DCF processor: signed download control files whose image files come from a
// carousel stand-in (named files of an object carousel, unnamed modules of an SSU carousel, or
// blocks written as they arrive), written into the temporary image; the refusals write nothing.
#include "UpdateTestSupport.h"
#include "dsmcc_src/AnyModuleBlockReceiver.h"
#include "porting/system/zaz_filesystem.h"
#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "update/DCFProcessor.h"

#include <functional>
#include <map>
#include <unistd.h>

namespace oaddcftest {

using namespace updatetest;

// The carousel path of this receiver's DCF, joined from the Oui and DcfName that SetUp puts in the
// profile. A DCF whose Target differs from it is refused, so the three must change together.
const char kOadDcfName[] = "/0009E5/quolt_box.dcf";

// Keeps the error codes in the order they are reported; the tests look at the last one. With
// hasKept false no image is held, so no version is refused as too old.
struct OadReporter : AnyOadDownloadReporter {
    std::vector<int> errors;
    bool hasKept = false;
    unsigned long kept = 0;
    void setDownloadError(int code, bool) override { errors.push_back(code); }
    bool isEnhancedCarousel() override { return false; }
    bool keptImageVersion(unsigned long& version) override {
        version = kept;
        return hasKept;
    }
};

// Keeps each announced text as "language:text". The text is built from its pointer and length, so
// it need not end in a zero byte.
struct OadNotifier : AnyDiruSoftwareUpdateNotifier {
    std::vector<std::string> texts;
    int type = -1;
    void notifySoftwareUpdateDetected(int downloadType, unsigned, unsigned count, const DIRU_SoftwareUpdateMessageText* list,
                                      unsigned, const DIRU_SoftwareUpdateSchedule*) override {
        type = downloadType;
        for (unsigned i = 0; i < count; ++i) {
            texts.push_back(std::string(list[i].language) + ":" +
                            std::string(reinterpret_cast<const char*>(list[i].text), list[i].length));
        }
    }
    void notifyDownloadError(int) override {}
};

// A carousel of named files, or of SSU modules served in order; with direct, each file is handed
// to the block receiver in blocks of 1000 bytes before it is returned.
struct OadCarousel : AnyOadFileSource {
    std::map<std::string, Bytes> files;
    std::vector<Bytes> modules;
    size_t nextModule = 0;
    std::vector<std::string> opened;
    int closed = 0;
    std::function<void()> whileOpening;
    // A non-empty modules list makes this an SSU carousel: the name is then only recorded, and
    // each call serves the next module once until none is left. Otherwise the name is looked up in
    // files. A missing file or a used-up list gives a null body.
    CountedPointerOfFileBody open(const char* name, unsigned, bool& isSsu, AnyModuleBlockReceiver* receiver) override {
        opened.push_back(name);
        // Runs before the lookup, so a test can act while the processor is waiting inside open().
        if (whileOpening) whileOpening();
        const Bytes* bytes = nullptr;
        if (!modules.empty()) {
            isSsu = true;
            if (nextModule < modules.size()) bytes = &modules[nextModule++];
        } else {
            isSsu = false;
            auto it = files.find(name);
            if (it != files.end()) bytes = &it->second;
        }
        if (bytes == nullptr) return CountedPointerOfFileBody();
        // A file of 2500 bytes arrives as blocks of 1000, 1000 and 500 at offsets 0, 1000 and
        // 2000. A refused block ends the open with a null body, and closed is not counted.
        for (size_t at = 0; receiver != nullptr && at < bytes->size(); at += 1000) {
            size_t length = std::min<size_t>(1000, bytes->size() - at);
            if (!receiver->acceptBlock(bytes->data() + at, static_cast<unsigned>(length), static_cast<unsigned>(at))) {
                return CountedPointerOfFileBody();
            }
        }
        return CountedPointerOfFileBody(new FileBody(bytes->data(), bytes->size(), [this] { ++closed; }));
    }
};

class OadDcfProcessor : public ::testing::Test {
protected:
    // The key has to exist before a test calls signedDcf, and the profile texts are set before
    // attach makes them the ones in use.
    void SetUp() override {
        zaz_fs_set_initialised(true);
        zaz_flashburner_reset();
        ASSERT_TRUE(makeKey("maker", 1, 1));
        m_profile.builder().setText("Oad/DcfName", "Name", "quolt_box.dcf");
        m_profile.builder().setText("Oad/Oui", "Id", "0009E5");
        m_profile.attach();
        // Different lengths and patterns, so that swapped or misplaced files show up in the image.
        m_first = oadPattern(3000, 7);
        m_second = oadPattern(2500, 11);
        m_carousel.files["/images/first.bin"] = m_first;
        m_carousel.files["/images/second.bin"] = m_second;
    }
    void TearDown() override {
        zaz_fs_set_initialised(false);
        SoftwareProfile::detach();
    }

    // One Load section. The digest is taken from the bytes passed here, not from the carousel, so
    // passing altered bytes describes a file that the carousel's copy cannot match.
    static std::string file(const std::string& name, size_t address, const Bytes& bytes, const std::string& extra = "") {
        return "Load=" + name + "\r\nAddress=" + std::to_string(address) + "\r\nAuthentication=" + oadSha256(bytes) +
               "\r\n" + extra;
    }
    // SourceEnd is the last byte, not one past it: 3000 bytes are written as 0 to 2999. Target is
    // the offset in the temporary image.
    static std::string burn(size_t start, size_t end, size_t target, const std::string& digest) {
        return "SourceStart=" + std::to_string(start) + "\r\nSourceEnd=" + std::to_string(end) +
               "\r\nSourceAuthentication=" + digest + "\r\nTarget=" + std::to_string(target) + "\r\n";
    }
    // Wraps the sections in the DCF's header and its closing End. The Reason text is what the
    // notifier later receives as "eng:Faster guide".
    static std::string text(const std::string& body, unsigned version = 298, const std::string& target = kOadDcfName) {
        return "Target=" + target + "\r\nVersion=" + std::to_string(version) + "\r\nReason=Faster guide\r\n" + body + "End\r\n";
    }
    Bytes signedDcf(const std::string& dcfText) { return makeDcf(dcfText, {"sign:1:" + privateKey("maker")}); }

    // The DCF is kept in a member so its bytes outlive the body that points at them. That body has
    // no close callback, so the carousel's closed count covers image files only.
    CountedPointerOfBurner process(const Bytes& dcf, bool ssu = false) {
        m_dcf = dcf;
        CountedPointerOfFileBody body(new FileBody(m_dcf.data(), m_dcf.size()));
        DCFProcessor processor(m_reporter);
        return processor.process(body, &m_carousel, &m_notifier, ssu);
    }

    CountedPointerOfBurner processDesistingWhileOpening(const Bytes& dcf, bool ssu) {
        m_dcf = dcf;
        CountedPointerOfFileBody body(new FileBody(m_dcf.data(), m_dcf.size()));
        DCFProcessor processor(m_reporter);
        // The callback holds a reference to the local processor, so it must be cleared before this
        // method returns; a later open would otherwise call into a destroyed object.
        m_carousel.whileOpening = [&processor] { processor.desist(); };
        CountedPointerOfBurner burner = processor.process(body, &m_carousel, &m_notifier, ssu);
        m_carousel.whileOpening = nullptr;
        return burner;
    }

    Bytes image() { return readBytes(rootPath("/root/oad/tmp.bin")); }
    // Asks whether the file exists, not what it holds, so even an empty temporary image counts as
    // written.
    bool imageWritten() { return access(rootPath("/root/oad/tmp.bin").c_str(), F_OK) == 0; }

    SoftwareProfile m_profile;
    OadReporter m_reporter;
    OadNotifier m_notifier;
    OadCarousel m_carousel;
    Bytes m_first, m_second, m_dcf;
};

// Both files load at address 0, because each is followed by its own burn spec whose source range
// counts within that file. Target 3000 puts the second straight after the first, for 5500 bytes in
// all.
TEST_F(OadDcfProcessor, EachFileIsWrittenByItsOwnBurnSpec) {
    std::string body = file("/images/first.bin", 0, m_first) + burn(0, 2999, 0, oadSha256(m_first)) +
                       file("/images/second.bin", 0, m_second) + burn(0, 2499, 3000, oadSha256(m_second));
    CountedPointerOfBurner burner = process(signedDcf(text(body)));
    ASSERT_FALSE(burner.isNull()) << (m_reporter.errors.empty() ? 0 : m_reporter.errors.back());
    EXPECT_EQ(298ul, burner->version());
    Bytes expected = m_first;
    expected.insert(expected.end(), m_second.begin(), m_second.end());
    EXPECT_EQ(expected, image());
    EXPECT_EQ(std::vector<std::string>{"eng:Faster guide"}, m_notifier.texts);
    EXPECT_EQ(1, m_notifier.type);
    EXPECT_EQ(2, m_carousel.closed);  // both file bodies released their carousel handles
}

TEST_F(OadDcfProcessor, FilesAreAssembledAtTheirAddressesWhenOneBurnSpecWritesThem) {
    // The first file covers 0 to 2999 and the second 3200 to 5699. The gap between them and the
    // tail up to 5999 must come out as zeros, since the single digest covers all 6000 bytes.
    Bytes whole(6000, 0);
    std::copy(m_first.begin(), m_first.end(), whole.begin());
    std::copy(m_second.begin(), m_second.end(), whole.begin() + 3200);
    std::string body = "CodeSize=6000\r\n" + file("/images/first.bin", 0, m_first) +
                       file("/images/second.bin", 3200, m_second) + burn(0, 5999, 0, oadSha256(whole));
    ASSERT_FALSE(process(signedDcf(text(body))).isNull());
    EXPECT_EQ(whole, image());
}

// The temporary image begins again with every write at offset 0, so the modules come in image order.
TEST_F(OadDcfProcessor, SsuModulesAreMatchedByTheirDigests) {
    // A module whose digest matches neither file. It has to be passed over, which is why two files
    // take three opens.
    Bytes stray = oadPattern(100, 3);
    m_carousel.files.clear();
    m_carousel.modules = {stray, m_first, m_second};
    std::string body = file("first", 0, m_first) + burn(0, 2999, 0, "NONE") + file("second", 0, m_second) +
                       burn(0, 2499, 3000, oadSha256(m_second));
    ASSERT_FALSE(process(signedDcf(text(body)), true).isNull());
    Bytes expected = m_first;
    expected.insert(expected.end(), m_second.begin(), m_second.end());
    EXPECT_EQ(expected, image());
    EXPECT_EQ(3u, m_carousel.opened.size());
    EXPECT_EQ("ssu-module", m_carousel.opened[0]);
}

TEST_F(OadDcfProcessor, DirectWriteModeChecksTheWrittenArea) {
    // The burn spec's digest equals the file's own here, because its range 0 to 2999 is the whole
    // file.
    std::string body = file("/images/first.bin", 0, m_first, "WriteMode=direct\r\n") + burn(0, 2999, 0, oadSha256(m_first));
    ASSERT_FALSE(process(signedDcf(text(body))).isNull());
    EXPECT_EQ(m_first, image());
}

TEST_F(OadDcfProcessor, RefusedDcfsWriteNothing) {
    // The DCF that would be accepted; the rows depart from it to reach one refusal each.
    std::string good = file("/images/first.bin", 0, m_first) + burn(0, 2999, 0, oadSha256(m_first));
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += file("/images/first.bin", 0, m_first);
    Bytes tampered = m_first;
    // One flipped bit keeps the length at 3000, so only the digest tells the files apart.
    tampered[1234] ^= 1;
    // The limits are missed by the smallest step: SourceEnd 3000 is one past the last byte 2999,
    // and with CodeSize 3000 an address of 3000 is the first outside the buffer.
    struct Row {
        const char* name;
        Bytes dcf;
        int error;
        bool kept;
    } rows[] = {
        {"unsigned", makeDcf(text(good), {}), 6, false},
        {"another receiver", signedDcf(text(good, 298, "/0009E5/other_box.dcf")), 3, false},
        {"sixteen files", signedDcf(text(sixteen)), 8, false},
        {"no file", signedDcf(text(burn(0, 2999, 0, "none"))), 3, false},
        {"digest of another file", signedDcf(text(file("/images/first.bin", 0, tampered) + burn(0, 2999, 0, "none"))), 3, false},
        {"file not in the carousel", signedDcf(text(file("/images/third.bin", 0, m_first) + burn(0, 2999, 0, "none"))), 11, false},
        {"source range past the file", signedDcf(text(file("/images/first.bin", 0, m_first) + burn(0, 3000, 0, "none"))), 3, false},
        {"address past the image buffer",
         signedDcf(text("CodeSize=3000\r\n" + file("/images/first.bin", 0, m_first) + file("/images/second.bin", 3000, m_second) +
                        burn(0, 2999, 0, "none"))),
         3, false},
        {"not newer than the image held", signedDcf(text(good)), 7, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty DCF means the test could not build or sign it, which must not pass for a
        // refusal by the processor.
        ASSERT_FALSE(row.dcf.empty());
        zaz_flashburner_reset();
        // Cleared for each row, so a code left by the row before cannot satisfy the checks below.
        m_reporter.errors.clear();
        m_reporter.hasKept = row.kept;
        // Equal to the DCFs' version 298. It counts only in the row with kept set, and shows that
        // an equal version is refused, not just a lower one.
        m_reporter.kept = 298;
        EXPECT_TRUE(process(row.dcf).isNull());
        ASSERT_FALSE(m_reporter.errors.empty());
        EXPECT_EQ(row.error, m_reporter.errors.back());
        EXPECT_FALSE(imageWritten());
    }
    // A newer DCF than the image held is taken.
    zaz_flashburner_reset();
    m_reporter.hasKept = true;
    m_reporter.kept = 297;
    EXPECT_FALSE(process(signedDcf(text(good))).isNull());
    EXPECT_EQ(m_first, image());
}

// Runs once with a named file and once with an SSU module. In both the carousel does deliver
// matching bytes, so error 10 comes from the desist and not from a missing file or a wrong digest.
TEST_F(OadDcfProcessor, DesistingWhileAFileIsAwaitedEndsWithNothingWritten) {
    std::string body = file("/images/first.bin", 0, m_first) + burn(0, 2999, 0, oadSha256(m_first));
    EXPECT_TRUE(processDesistingWhileOpening(signedDcf(text(body)), false).isNull());
    ASSERT_FALSE(m_reporter.errors.empty());
    EXPECT_EQ(10, m_reporter.errors.back());
    EXPECT_FALSE(imageWritten());
    m_carousel.files.clear();
    m_carousel.modules = {m_first};
    m_reporter.errors.clear();
    EXPECT_TRUE(processDesistingWhileOpening(signedDcf(text(body)), true).isNull());
    ASSERT_FALSE(m_reporter.errors.empty());
    EXPECT_EQ(10, m_reporter.errors.back());
    EXPECT_FALSE(imageWritten());
}

}  // namespace oaddcftest
