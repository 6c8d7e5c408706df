// The carousel side of the PMT: data streams and their carousel types, the MHEG boot stream and
// its boot information, deferred association tags, SSU signalling, the comparison of stream lists,
// the PMT copy from the host and PMTs that lie about their lengths.
#include "FakeDiruHost.h"

#include "slx/dsmcc/AnyDsmccPmtContext.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "slx/dsmcc/DsmccPmtProcessor.h"
#include "slx/dsmcc/DsmccPmtStore.h"
#include "slx/dsmcc/DsmccPmtUpdate.h"
#include "slx/dsmcc/NetworkBootInfo.h"
#include "slx/dsmcc/PreferredBootPidSelector.h"
#include "slx/dsmcc/UkMhegPmtProcessor.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/SectionReassembler.h"

#include <gtest/gtest.h>

namespace pmtprocessortest {

using dsmccfake::FakeDiruHost;
using testsection::Bytes;
using testsection::Stream;
using testsection::descriptor;
using testsection::operator+;

struct Context : AnyDsmccPmtContext {
    explicit Context(FakeDiruHost& h) : host(h) {}
    bool isDownloadInProgress() const override { return download; }
    bool servesMhegFileSystem() const override { return servesMheg; }
    const DsmccCarouselSelectionOptions& selectionOptions() const override { return options; }
    NetworkBootInfo& networkBootInfo() override { return nbi; }
    bool ssuDataBroadcastIdFound(unsigned, const unsigned char* d, unsigned length, int& type) override {
        return DsmccPmtProcessor::processSSUinfoStruct(host, d, length, type);
    }
    void mhegTerminateApplication(bool, bool) override { ++terminations; }

    FakeDiruHost& host;
    bool download = false;
    bool servesMheg = true;
    DsmccCarouselSelectionOptions options;
    NetworkBootInfo nbi;
    unsigned terminations = 0;
};

Bytes u16(unsigned v) { return {(unsigned char)(v >> 8), (unsigned char)v}; }
Bytes u32(unsigned v) { return u16(v >> 16) + u16(v & 0xFFFF); }
Bytes tagDesc(unsigned tag) { return descriptor(0x52, {(unsigned char)tag}); }
Bytes carouselDesc(unsigned id) { return descriptor(0x13, u32(id)); }
Bytes broadcastId(unsigned id, const Bytes& selector = {}) { return descriptor(0x66, u16(id) + selector); }
// A UK MHEG application entry of type 0x0101 with its boot priority and sub-descriptors.
Bytes mhegEntry(unsigned priority, const Bytes& sub = {}) {
    return u16(0x0101) + Bytes{(unsigned char)priority, (unsigned char)sub.size()} + sub;
}
Bytes mhegStream(unsigned tag, unsigned carousel, unsigned priority, const Bytes& sub = {}) {
    return tagDesc(tag) + carouselDesc(carousel) + broadcastId(0x0106, mhegEntry(priority, sub));
}
Bytes pmt(unsigned program, unsigned version, const std::vector<Stream>& streams, const Bytes& info = {}) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = program;
    h.version = version;
    return testsection::make(h, testsection::pmtBody(0x100, info, streams));
}

class PmtProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        selector.configure(context.options);
        ASSERT_TRUE(processor.initialise(&context, &selector, &mheg));
    }
    void select(const DsmccCarouselSelectionOptions& options) {
        context.options = options;
        selector.configure(options);
    }
    int process(const Bytes& section) {
        fresh.clear();
        return processor.processPmtForCurrentService(section, current, fresh, bootPid, bootSelected, sbi, mhegBoot,
                                                     mhegCarouselIdFound, carouselId);
    }
    // Processes the PMT and makes its list the current one.
    int adopt(const Bytes& section) {
        int comparison = process(section);
        if (comparison == DsmccPmtProcessor::kDifferent) current = std::move(fresh);
        return comparison;
    }
    ElementaryStream* find(DsmccElementaryStreamList& list, unsigned pid) {
        for (auto& s : list)
            if (s->GetPid() == pid) return s.get();
        return nullptr;
    }

    FakeDiruHost host;
    Context context{host};
    PreferredBootPidSelector selector;
    UkMhegPmtProcessor mheg;
    DsmccPmtProcessor processor;
    DsmccElementaryStreamList current, fresh;
    unsigned bootPid = 0, carouselId = 0;
    bool bootSelected = false, mhegBoot = false, mhegCarouselIdFound = false;
    ServiceBootInfo sbi;
};

// The PMT of a real UK service with an MHEG carousel and an HbbTV carousel.
TEST_F(PmtProcessorTest, CaptureServiceBootsItsMhegCarousel) {
    std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts";
    auto ts = testsupport::readFile(path);
    ASSERT_FALSE(ts.empty());
    unsigned pmtPid = 0;
    for (auto& s : testsupport::reassembleSections(ts, {0})) {
        auto& b = s.bytes;
        for (size_t at = 8; at + 4 + 4 <= b.size(); at += 4)
            if (((b[at] << 8) | b[at + 1]) == 4352) pmtPid = ((b[at + 2] & 0x1F) << 8) | b[at + 3];
    }
    ASSERT_NE(0u, pmtPid);
    Bytes section;
    for (auto& s : testsupport::reassembleSections(ts, {pmtPid}))
        if (s.bytes[0] == 0x02 && ((s.bytes[3] << 8) | s.bytes[4]) == 4352) section = s.bytes;
    ASSERT_FALSE(section.empty());

    EXPECT_EQ(DsmccPmtProcessor::kDifferent, adopt(section));
    EXPECT_TRUE(bootSelected);
    EXPECT_TRUE(mhegBoot);
    EXPECT_TRUE(mhegCarouselIdFound);
    EXPECT_EQ(1u, carouselId);
    ElementaryStream* boot = find(current, 0x1C21);
    ASSERT_NE(nullptr, boot);
    EXPECT_EQ(DsmccPmtProcessor::kUkMheg, boot->carouselType());
    EXPECT_TRUE(boot->isBootPid());
    EXPECT_TRUE(boot->isMhegBootPid());
    EXPECT_EQ(1u, boot->carouselId());
    EXPECT_EQ(0x1C21u, boot->getPidFromAssociationTag(0x65));
    ASSERT_NE(nullptr, find(current, 0x1C33));
    EXPECT_FALSE(find(current, 0x1C33)->isBootPid());
    for (auto& s : current) EXPECT_TRUE(s->GetPid() == 0x1C21 || s->GetPid() == 0x1C33) << s->GetPid();
    // The same PMT again changes nothing.
    EXPECT_EQ(DsmccPmtProcessor::kUnchanged, process(section));
}

// The data broadcast ids and what each makes of a DSM-CC stream.
TEST_F(PmtProcessorTest, CarouselTypesByDataBroadcastId) {
    struct Case {
        unsigned streamType;
        Bytes descriptors;
        bool download;
        int type;  // -1: not kept
    } cases[] = {
        {0x0B, carouselDesc(7) + broadcastId(0x0007), false, 6},
        {0x0B, carouselDesc(7) + broadcastId(0x0007), true, -1},
        {0x0B, broadcastId(0x0123), false, 5},
        {0x0B, broadcastId(0x0123), true, -1},
        {0x0B, broadcastId(0x0111), false, 3},
        {0x0B, mhegStream(0x65, 1, 3), false, 4},
        {0x0B, tagDesc(0x10), false, 0},
        {0x0C, tagDesc(0x10), false, 0},
        {0x02, tagDesc(0x10), false, -1},
        {0x0B, broadcastId(0x000A, Bytes{6} + u32(0x00015A01) + Bytes{0x00, 0x00}), false, -1},  // SSU, no download
        {0x0B, broadcastId(0x000A, Bytes{6} + u32(0x00015A02) + Bytes{0x00, 0x00}), false, 2},
    };
    for (auto& c : cases) {
        current.clear();
        context.download = c.download;
        adopt(pmt(1, 0, {{c.streamType, 0x500, c.descriptors}}));
        ElementaryStream* s = find(current, 0x500);
        if (c.type < 0) {
            EXPECT_EQ(nullptr, s) << testing::PrintToString(c.descriptors);
        } else {
            ASSERT_NE(nullptr, s) << testing::PrintToString(c.descriptors);
            EXPECT_EQ(c.type, s->carouselType()) << testing::PrintToString(c.descriptors);
        }
    }
}

TEST_F(PmtProcessorTest, HigherBootPriorityWinsAndATieGoesToTheLaterStream) {
    adopt(pmt(1, 0, {{0x0B, 0x501, mhegStream(1, 11, 2)}, {0x0B, 0x502, mhegStream(2, 12, 5)},
                     {0x0B, 0x503, mhegStream(3, 13, 1)}}));
    EXPECT_TRUE(find(current, 0x502)->isMhegBootPid());
    EXPECT_FALSE(find(current, 0x501)->isMhegBootPid());
    EXPECT_EQ(12u, carouselId);
    current.clear();
    adopt(pmt(1, 1, {{0x0B, 0x501, mhegStream(1, 11, 4)}, {0x0B, 0x502, mhegStream(2, 12, 4)}}));
    EXPECT_TRUE(find(current, 0x502)->isMhegBootPid());
    EXPECT_TRUE(find(current, 0x502)->isBootPid());
}

TEST_F(PmtProcessorTest, ListComparisons) {
    adopt(pmt(1, 0, {{0x0B, 0x501, mhegStream(0x65, 1, 3)}, {0x0B, 0x502, tagDesc(0x66)}}));
    ASSERT_EQ(2u, current.size());
    // Only the boot stream's PID moves.
    EXPECT_EQ(DsmccPmtProcessor::kBootPidMoved,
              process(pmt(1, 1, {{0x0B, 0x601, mhegStream(0x65, 1, 3)}, {0x0B, 0x502, tagDesc(0x66)}})));
    EXPECT_EQ(0x601u, bootPid);
    EXPECT_EQ(0x601u, current[0]->GetPid());
    // A PMT without DSM-CC streams after one with a carousel.
    EXPECT_EQ(DsmccPmtProcessor::kDifferent, process(pmt(1, 2, {{0x02, 0x200, {}}})));
    EXPECT_TRUE(fresh.empty());
}

TEST_F(PmtProcessorTest, MoreThanTenComponentTagsKeepTheFirstTen) {
    Bytes d;
    for (unsigned t = 1; t <= 12; ++t) d = d + tagDesc(t);
    adopt(pmt(1, 0, {{0x0B, 0x501, d}}));
    ASSERT_EQ(1u, current.size());
    EXPECT_EQ(10, current[0]->tags()[9]);
    EXPECT_EQ(0x2000u, current[0]->getPidFromAssociationTag(11));
    EXPECT_EQ(0x501u, current[0]->getPidFromAssociationTag(10));
}

TEST_F(PmtProcessorTest, DeferredAssociationTags) {
    // Tags 0x10 and 0x11 of transport stream 0, service 0x1234, original network 0x233A.
    Bytes deferred = descriptor(0x15, Bytes{4} + u16(0x10) + u16(0x11) + u16(0) + u16(0x1234) + u16(0x233A));
    adopt(pmt(1, 3, {{0x0B, 0x501, tagDesc(1)}}, deferred));
    DIRU_DVBService service;
    ASSERT_TRUE(processor.lookupDeferredAssociationTag(0x11, service));
    EXPECT_EQ(-1, service.networkId);
    EXPECT_EQ(0x233A, service.originalNetworkId);
    EXPECT_EQ(-1, service.transportStreamId);
    EXPECT_EQ(0x1234, service.serviceId);
    EXPECT_FALSE(processor.lookupDeferredAssociationTag(0x12, service));
    EXPECT_EQ(-1, service.serviceId);
    // The same version again keeps what was parsed, whatever it carries now.
    adopt(pmt(1, 3, {{0x0B, 0x501, tagDesc(1)}}, descriptor(0x15, Bytes{2} + u16(0x20) + u16(5) + u16(6) + u16(7))));
    EXPECT_TRUE(processor.lookupDeferredAssociationTag(0x11, service));
    EXPECT_FALSE(processor.lookupDeferredAssociationTag(0x20, service));
}

TEST_F(PmtProcessorTest, SsuInformation) {
    struct Case {
        Bytes entries;
        bool found;
        int type;
    } cases[] = {
        {u32(0x00015A00) + Bytes{0, 0} + u32(0x00015A03) + Bytes{0, 0}, false, 0},  // update types 0 and 3
        {u32(0x00015A01) + Bytes{0, 0}, true, 1},
        {u32(0x00015A02) + Bytes{0, 1, 0xAA}, true, 2},
        {u32(0x00ABCD01) + Bytes{0, 0}, false, 0},  // an OUI the host declines
        {u32(0x00ABCD01) + Bytes{0, 9}, false, 0},  // selector runs past the loop
    };
    for (auto& c : cases) {
        Bytes d = broadcastId(0x000A, Bytes{(unsigned char)c.entries.size()} + c.entries);
        int type = -1;
        EXPECT_EQ(c.found, DsmccPmtProcessor::processSSUinfoStruct(host, d.data(), unsigned(d.size()), type));
        EXPECT_EQ(c.type, type);
    }
    Bytes section = pmt(9, 0, {{0x02, 0x200, {}}, {0x0B, 0x700, broadcastId(0x0111)}});
    unsigned program = 0, pid = 0;
    int type = 0;
    EXPECT_TRUE(DsmccPmtProcessor::searchForSoftwareUpdateSignalling(host, section, program, type, pid));
    EXPECT_EQ(9u, program);
    EXPECT_EQ(3, type);
    EXPECT_EQ(0x700u, pid);
}

// A PMT whose section length promises more than the host gave is not copied; one whose inner
// lengths run past the section (cut at every byte, section_length adjusted) is read up to the
// first entry that overruns and never past its bytes.
TEST_F(PmtProcessorTest, PmtCutAtEveryByte) {
    Bytes deferred = descriptor(0x15, Bytes{2} + u16(0x10) + u16(1) + u16(2) + u16(3));
    Bytes whole = pmt(1, 0, {{0x0B, 0x501, mhegStream(0x65, 1, 3, descriptor(1, Bytes{1, 1, 9, 9}) + descriptor(2, u16(0x66)))},
                             {0x0B, 0x502, tagDesc(0x66) + broadcastId(0x000A, Bytes{6} + u32(0x00015A02) + Bytes{0, 0})}},
                      deferred);
    for (size_t n = 0; n < whole.size(); ++n) {
        DsmccPmtUpdate update(1, 1);
        EXPECT_FALSE(update.initialise(whole.data(), unsigned(n))) << n;
        Bytes cut(whole.begin(), whole.begin() + n);
        if (n >= 3) {
            cut[1] = (unsigned char)((cut[1] & 0xF0) | (((n - 3) >> 8) & 0x0F));
            cut[2] = (unsigned char)(n - 3);
        }
        current.clear();
        context.nbi.clear();
        processor.clearCurrentServicePmtInfo();
        process(cut);
        for (auto& s : fresh) EXPECT_TRUE(s->GetPid() == 0x501 || s->GetPid() == 0x502);
    }
    DsmccPmtUpdate update(1, 1);
    EXPECT_TRUE(update.initialise(whole.data(), unsigned(whole.size())));
    EXPECT_EQ(whole, update.takePmtDataOwnership());
}

TEST(DsmccPmtStoreTest, KeepsOnePmtPerProgram) {
    DsmccPmtStore store;
    store.processChangedPmt(pmt(1, 0, {}));
    store.processChangedPmt(pmt(2, 0, {}));
    store.processChangedPmt(pmt(1, 1, {}));
    store.processChangedPmt(Bytes{2, 0, 1});  // too short to be a PMT
    EXPECT_EQ(2u, store.getNumberOfStoredPmts());
    EXPECT_EQ(1u, ((*store.find(1))[5] >> 1) & 0x1F);
}

}  // namespace pmtprocessortest
