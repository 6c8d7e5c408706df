// An elementary stream of an SSU data carousel: during a download the DSI meant for this receiver
// mounts the carousel and names the DII transaction id; the DII of that id describes the modules,
// whose blocks then fill them; a DII of another transaction id (another group, or the next
// version of the group before its DSI says so) is ignored, a new DSI version empties the module
// table, and outside a download the DSI mounts nothing.
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/Module.h"
#include "slx/dsmcc/AnySsuStreamContext.h"
#include "slx/dsmcc/ElementaryStream.h"
#include "tests/dsmcc_src/DsmccTestCarousel.h"

#include <gtest/gtest.h>

namespace elementarystreamssutest {

using dsmcctest::Bytes;

const unsigned kPid = 0x0500;
const unsigned kGroup = 0x80010002;

// The session as the stream sees it: the DSI reads as meant for this receiver with group kGroup.
class SsuSession : public AnySsuStreamContext {
public:
    explicit SsuSession(dsmcctest::TestCarousel& carousel) : m_carousel(carousel) {}
    bool ssuDownloadInProgress() override { return downloading; }
    int ssuUntStatus() override { return 0; }
    bool readSsuDsi(const unsigned char*, unsigned, int carouselType, unsigned& diiTransactionId) override {
        readFor = carouselType;
        diiTransactionId = kGroup;
        return true;
    }
    int mountedCarouselType() override { return int(m_carousel.mountedType); }

    bool downloading = true;
    int readFor = 0;

private:
    dsmcctest::TestCarousel& m_carousel;
};

// An SSU DII body: block size 100 and the modules (id, size, version), no module descriptors.
Bytes ssuDii(const std::vector<std::vector<unsigned>>& modules) {
    dsmcctest::Writer w;
    w.u32(0x42).u16(100).u8(0).u8(0).u32(0).u32(0).u16(0).u16(unsigned(modules.size()));
    for (const auto& m : modules) w.u16(m[0]).u32(m[1]).u8(m[2]).u8(0);
    w.u16(0);
    return w.get();
}

Bytes block(unsigned moduleId, unsigned version, unsigned number, unsigned length) {
    return dsmcctest::section(0x1003, 0x42, dsmcctest::ddbBody(moduleId, version, number, Bytes(length, 0x5A)),
                              moduleId);
}

class ElementaryStreamSsu : public ::testing::Test {
protected:
    void SetUp() override {
        cache.Reset();
        const int tags[ElementaryStream::kTagSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        stream.reset(new ElementaryStream(kPid, false, ElementaryStream::kNoCarouselId, 1, tags, false, true, false, 0));
        stream->attachCarousel(carousel, cache, 1, ElementaryStream::kNoCarouselId);
    }
    unsigned accept(const Bytes& section) { return stream->AcceptNewSection(section.data(), &session); }
    Bytes dsi(unsigned version) {
        return dsmcctest::section(0x1006, 0x80000000 | (version << 16), Bytes(40, 0xFF));
    }
    Bytes dii(unsigned transactionId, const std::vector<std::vector<unsigned>>& modules) {
        return dsmcctest::section(0x1002, transactionId, ssuDii(modules));
    }

    CacheManager cache;
    dsmcctest::TestCarousel carousel{cache, 1, 1};
    SsuSession session{carousel};
    std::unique_ptr<ElementaryStream> stream;
};

TEST_F(ElementaryStreamSsu, TheDiiOfTheDsisGroupDescribesTheModulesAndTheirBlocksFillThem) {
    EXPECT_EQ(0u, accept(dsi(0)));
    EXPECT_EQ(1u, carousel.mountedType);
    EXPECT_EQ(1, session.readFor);
    EXPECT_EQ(0u, accept(dii(kGroup + 1, {{1, 150, 1}}))) << "another group's DII";
    EXPECT_EQ(nullptr, stream->getSsuDii());
    ASSERT_EQ(4u, accept(dii(kGroup, {{1, 150, 1}, {2, 50, 1}})));
    ASSERT_NE(nullptr, stream->getSsuDii());
    EXPECT_EQ(2u, stream->getSsuDii()->GetNumberOfModules());
    EXPECT_EQ(0u, accept(dii(kGroup, {{1, 150, 1}, {2, 50, 1}}))) << "the same DII again";
    Module* first = stream->FindModule(1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(150u, first->GetModuleSize());
    accept(block(1, 1, 0, 100));
    accept(block(1, 1, 1, 50));
    EXPECT_EQ(100u, first->GetPercentageComplete());

    // The next version of the group's DII (bits 29 to 16 of its id) waits for the DSI naming it.
    EXPECT_EQ(0u, accept(dii(kGroup + (1u << 16), {{1, 150, 2}})));
    EXPECT_EQ(1u, stream->FindModule(1)->GetModuleVersion());
}

TEST_F(ElementaryStreamSsu, ANewDsiOrDiiVersionEmptiesTheModuleTable) {
    struct Case {
        const char* name;
        bool newDsi;
        unsigned modulesAfter;
    } cases[] = {{"the same DSI again keeps the modules", false, 2}, {"a new DSI version empties the table", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        accept(dsi(0));
        ASSERT_EQ(4u, accept(dii(kGroup, {{1, 150, 1}, {2, 50, 1}})));
        accept(dsi(c.newDsi ? 1 : 0));
        EXPECT_EQ(c.modulesAfter, stream->moduleCount());
        EXPECT_EQ(c.newDsi, stream->getSsuDii() == nullptr);
    }
}

TEST_F(ElementaryStreamSsu, OutsideADownloadTheDsiMountsNothing) {
    session.downloading = false;
    EXPECT_EQ(0u, accept(dsi(0)));
    EXPECT_EQ(0u, carousel.mountedType);
    EXPECT_EQ(0, session.readFor);
    EXPECT_EQ(0u, accept(dii(kGroup, {{1, 150, 1}})));
    EXPECT_EQ(nullptr, stream->getSsuDii());
}

}  // namespace elementarystreamssutest
