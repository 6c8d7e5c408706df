// Boot information: the network boot information's versions and actions, the service level
// signal, the choice of the boot stream, the service gateway's language list and the boot name.
#include "FakeDiruHost.h"

#include "slx/dsmcc/AnyDiruPmtChangeClient.h"
#include "slx/dsmcc/AnyDsmccMhegSignals.h"
#include "slx/dsmcc/AnyDsmccSectionProcessor.h"
#include "slx/dsmcc/AnyDsmccSessionState.h"
#include "slx/dsmcc/DsmccMessageQueue.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/MhegBiopHeaderContextParser.h"
#include "slx/dsmcc/MhegCarouselBootAppLocator.h"
#include "slx/dsmcc/NetworkBootInfo.h"
#include "slx/dsmcc/PreferredBootPidSelector.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "slx/dsmcc/ServiceLevelSignal.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace bootinformationtest {

using dsmccfake::FakeDiruHost;
using Bytes = std::vector<unsigned char>;

// Makes one sub-descriptor with id 1. Its length byte counts the version, the action and the info
// but not the two bytes in front, so two bytes of info give a length of 4. Info must stay within
// 253 bytes for the length to fit.
Bytes nbSub(unsigned version, unsigned action, const Bytes& info = {}) {
    Bytes b = {1, (unsigned char)(2 + info.size()), (unsigned char)version, (unsigned char)action};
    b.insert(b.end(), info.begin(), info.end());
    return b;
}

// Runs one object through a series of PMTs. Each round calls checkingNewPmt before the bytes are
// processed, and infoChanged then speaks for that round: the first version is reported, while its
// repeat is not.
TEST(NetworkBootInfoTest, VersionsActionsAndTheIgnoreFlag) {
    NetworkBootInfo nbi;
    Bytes first = nbSub(1, 1, {0xAB, 0xCD});
    nbi.checkingNewPmt();
    nbi.processNetworkBootInfo(first.data(), unsigned(first.size()));
    EXPECT_TRUE(nbi.infoChanged());
    // Starts at a value the call cannot return here, so the 2 checked below must have been written
    // by getBootInfo.
    unsigned length = 99;
    unsigned char* bytes = nullptr;
    ASSERT_TRUE(nbi.getBootInfo(length, bytes));
    EXPECT_EQ(2u, length);
    EXPECT_EQ(0xCD, bytes[1]);
    // getBootInfo hands out an array that the caller owns and has to release with delete[].
    delete[] bytes;
    // The same version again: not reported.
    nbi.checkingNewPmt();
    nbi.processNetworkBootInfo(first.data(), unsigned(first.size()));
    EXPECT_FALSE(nbi.infoChanged());
    // A new version while the ignore flag is set: accepted, not reported, flag cleared.
    nbi.ignoreNextVersionChange();
    Bytes second = nbSub(2, 2);
    nbi.checkingNewPmt();
    nbi.processNetworkBootInfo(second.data(), unsigned(second.size()));
    EXPECT_FALSE(nbi.infoChanged());
    EXPECT_EQ(2u, nbi.version());
    // The ignore flag is not set again. Version 3 being reported shows that version 2 used the
    // flag up, even though version 2 itself went unreported.
    Bytes third = nbSub(3, 2);
    nbi.checkingNewPmt();
    nbi.processNetworkBootInfo(third.data(), unsigned(third.size()));
    EXPECT_TRUE(nbi.infoChanged());
    // An action of 3 is stored but not seen: the state check clears the information.
    Bytes bad = nbSub(4, 3);
    nbi.checkingNewPmt();
    nbi.processNetworkBootInfo(bad.data(), unsigned(bad.size()));
    EXPECT_EQ(3, nbi.action());
    EXPECT_FALSE(nbi.seen());
    // Until this call the refused action can still be read through action(); afterwards the object
    // is no longer valid and gives out no boot information.
    nbi.checkState();
    EXPECT_FALSE(nbi.isValid());
    EXPECT_FALSE(nbi.getBootInfo(length, bytes));
    // The pointer still held the array released above, so null here shows that a failing call
    // overwrites it and leaves nothing to delete.
    EXPECT_EQ(nullptr, bytes);
}

TEST(NetworkBootInfoTest, LengthsThatLieAreIgnored) {
    NetworkBootInfo nbi;
    Bytes shortLength = {1, 1, 5, 1};           // length under 2
    Bytes overrun = {1, 9, 5, 1, 0xAA, 0xBB};   // length past the bytes given
    // Both go into the same fresh object, so if either were accepted isValid would be true. The
    // second claims nine bytes after its length byte where four follow.
    nbi.processNetworkBootInfo(shortLength.data(), unsigned(shortLength.size()));
    nbi.processNetworkBootInfo(overrun.data(), unsigned(overrun.size()));
    EXPECT_FALSE(nbi.isValid());
}

// Counts terminations, the one effect of the service level signal that the test can observe from
// outside.
struct Mheg : AnyDsmccMhegSignals {
    void mhegTerminateApplication(bool, bool) override { ++terminations; }
    unsigned terminations = 0;
};
struct NoSections : AnyDsmccSectionProcessor {
    void processSection(const unsigned char*, unsigned) override {}
};
struct NoPmts : AnyDiruPmtChangeClient {
    void pmtUpdate(int, const unsigned char*, unsigned, int) override {}
    void pmtRemoved(int) override {}
};
// Holds a plain pointer that it does not own. It is null until the test has built the signal,
// since the transport stream needs a session before the signal can exist.
struct Session : AnyDsmccSessionState {
    bool isDownloadInProgress() const override { return false; }
    ServiceLevelSignal* serviceLevelSignal() override { return sls; }
    bool hasCacheExceededLimit() const override { return false; }
    ServiceLevelSignal* sls = nullptr;
};

// Follows the signal from its association tag to a section filter, and from there to the end of
// the running application. Locals are destroyed in reverse order, so the host, buffers, queue and
// session, declared first, outlive the transport stream and the signal that use them.
TEST(ServiceLevelSignalTest, FiltersTheTaggedStreamAndEndsTheApplicationOnEachNewVersion) {
    FakeDiruHost host;
    SectionBufferManager buffers(host);
    ASSERT_TRUE(buffers.initialise());
    DsmccMessageQueue queue;
    ASSERT_TRUE(queue.initialise(50));
    NoSections sections;
    NoPmts pmts;
    Session session;
    DsmccTransportStream ts(0, buffers, host);
    ASSERT_TRUE(ts.initialise(&sections, pmts, queue, session));
    // One tag, 0x77, in the first slot; -1 marks the slots without a tag.
    int tags[ElementaryStream::kTagSlots] = {0x77, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    ts.getElementaryStreamList().emplace_back(new ElementaryStream(0x1C33, false, 0, 0, tags, false, false, false, 0));
    Mheg mheg;
    ServiceLevelSignal sls(ts, mheg);
    ASSERT_TRUE(sls.initialise());
    session.sls = &sls;

    ServiceBootInfo info;
    // Id 2, length 2, then the 16-bit association tag 0x0077. It matches the stream added above,
    // which is how the filter comes to be set on PID 0x1C33.
    Bytes sub = {2, 2, 0x00, 0x77};
    info.processServiceBootInfo(sub.data());
    EXPECT_TRUE(sls.setServiceBootInfo(info));
    EXPECT_TRUE(ts.setServiceLevelSignalFilter());
    auto filters = host.filters();
    ASSERT_EQ(1u, filters.size());
    EXPECT_EQ(0x1C33u, filters[0].description.pid);
    EXPECT_EQ(0x3Du, filters[0].description.tableId);
    EXPECT_EQ(0xFFFFu, filters[0].description.tableIdExtension);

    // The table id and extension repeat what the filter asks for, and the body is empty: the
    // version number is what the signal acts on.
    testsection::Header h;
    h.tid = 0x3D;
    h.tidxt = 0xFFFF;
    h.version = 4;
    Bytes v4 = testsection::make(h, {});
    sls.processSection(v4.data(), 0x1C33);
    EXPECT_EQ(1u, mheg.terminations);
    // The version is still 4, so the count stays at 1. A table that is broadcast over and over
    // must not end the application each time.
    sls.processSection(v4.data(), 0x1C33);
    EXPECT_EQ(1u, mheg.terminations);
    // A clear without keep resets the version: the same section ends the application again.
    sls.clearServiceBootInfo(false);
    sls.processSection(v4.data(), 0x1C33);
    EXPECT_EQ(2u, mheg.terminations);
    // Filters are cancelled by their owner, here the signal, which leaves none in the host.
    ts.cancelAllFilters(&sls);
    EXPECT_TRUE(host.filters().empty());
    // The signal is destroyed before the session, so the session must not keep its address.
    session.sls = nullptr;
}

// Makes a stream without any association tags, so the choices below rest on PID, type, boot flag
// and list order. The priority is 0 unless given.
std::unique_ptr<ElementaryStream> stream(unsigned pid, int type, bool mhegBoot, unsigned priority = 0) {
    int tags[ElementaryStream::kTagSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    return std::unique_ptr<ElementaryStream>(new ElementaryStream(pid, true, pid, type, tags, mhegBoot, false, false, priority));
}

TEST(PreferredBootPidSelectorTest, ChoicesBySelection) {
    DsmccElementaryStreamList list;
    list.push_back(stream(0x501, 6, false));
    list.push_back(stream(0x502, 4, true));
    list.push_back(stream(0x503, 5, false));
    // The first option is the selection and the second the PID it may name, as 0x503 does for
    // selection 6. The two cases for selection 3 differ in the strict option alone, which turns
    // the fallback to the first stream into no choice.
    struct Case {
        DsmccCarouselSelectionOptions options;
        unsigned pid;  // 0: none
    } cases[] = {
        {{0, 0, false, false, 0}, 0x501},  // the object carousel listed first
        {{2, 0, false, false, 0}, 0x502},
        {{1, 0, false, false, 0}, 0x501},
        {{4, 0, false, false, 0}, 0x503},
        {{3, 0, false, false, 0}, 0x501},  // no download carousel: not strict takes the first
        {{3, 0, false, true, 0}, 0},       // strict: none
        {{6, 0x503, false, false, 0}, 0x503},
        {{8, 0, false, false, 0}, 0},
    };
    for (auto& c : cases) {
        // A fresh selector per case, so no choice carries over. It has to be configured before it
        // searches.
        PreferredBootPidSelector selector;
        selector.configure(c.options);
        // The list keeps ownership of the streams; the result is a borrowed pointer, null when
        // nothing fits.
        ElementaryStream* chosen = selector.findBootPid(list);
        EXPECT_EQ(c.pid, chosen ? chosen->GetPid() : 0u) << "selection " << c.options.selection();
    }
}

// A service gateway context list: one language list of (language, name) entries.
Bytes languageContext(const std::vector<std::pair<std::string, std::string>>& entries) {
    // A count byte, then for each entry the language letters, a length byte and the name.
    Bytes data = {(unsigned char)entries.size()};
    for (auto& e : entries) {
        data.insert(data.end(), e.first.begin(), e.first.end());
        data.push_back((unsigned char)e.second.size());
        data.insert(data.end(), e.second.begin(), e.second.end());
    }
    // Four fixed bytes and a 16-bit length precede the data, so the entry count lands at index 6.
    // One entry ("fra", "f") gives 6 bytes of data and 12 in all.
    Bytes c = {0x01, 0x06, 0x01, 0x01, (unsigned char)(data.size() >> 8), (unsigned char)data.size()};
    c.insert(c.end(), data.begin(), data.end());
    return c;
}

TEST(MhegBiopHeaderContextParserTest, NamesByPreferredLanguage) {
    struct Case {
        const char* preferred;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* name;
        bool checked;
    } cases[] = {
        {"eng", {{"und", "x"}, {"eng", "start"}}, "/start", true},
        {"wel", {{"eng", "e"}, {"cym", "c"}}, "/c", true},
        {"eng", {{"eng", "DSM://boot"}}, "/boot", true},
        {"eng", {{"eng", "DSM:boot"}}, "DSM:boot", true},
        {"fra", {{"und", "fallback"}, {"eng", "e"}}, "/fallback", true},
        {"fra", {{"eng", "e"}}, "", true},
        {"und", {{"eng", "e"}}, "", false},
    };
    for (auto& c : cases) {
        FakeDiruHost host;
        host.language = c.preferred;
        MhegCarouselBootAppLocator locator;
        MhegBiopHeaderContextParser parser(locator, host);
        Bytes contexts = languageContext(c.entries);
        // The same bytes under a file object must leave the locator untouched; they count for a
        // service gateway only.
        parser.parse(BIOP_FILE, contexts.data(), 1, unsigned(contexts.size()));
        EXPECT_FALSE(locator.nameChecked());
        parser.parse(BIOP_SERVICE_GATEWAY, contexts.data(), 1, unsigned(contexts.size()));
        EXPECT_STREQ(c.name, locator.name()) << c.preferred;
        EXPECT_EQ(c.checked, locator.nameChecked()) << c.preferred;
    }
}

// A language list whose count promises more entries than its context holds ends at the context.
TEST(MhegBiopHeaderContextParserTest, ListsEndAtTheirContext) {
    FakeDiruHost host;
    MhegCarouselBootAppLocator locator;
    MhegBiopHeaderContextParser parser(locator, host);
    Bytes contexts = languageContext({{"fra", "f"}});
    contexts[6] = 40;  // 40 entries claimed
    // A well-formed entry in its own right, so a walk led by the count of 40 would find a language
    // and a name here.
    Bytes tail = {'e', 'n', 'g', 1, 'z'};  // beyond the context's own length
    contexts.insert(contexts.end(), tail.begin(), tail.end());
    // The size passed leaves out the tail: 12 bytes, which end exactly after the one real entry.
    parser.parse(BIOP_SERVICE_GATEWAY, contexts.data(), 1, unsigned(contexts.size() - tail.size()));
    EXPECT_STREQ("", locator.name());
}

TEST(MhegCarouselBootAppLocatorTest, ABootNameLongerThanTheBufferIsRefusedWhole) {
    MhegCarouselBootAppLocator locator;
    std::string longName(200, 'n');
    EXPECT_FALSE(locator.setName(longName.c_str(), unsigned(longName.size())));
    EXPECT_STREQ("", locator.name());
    // A refused name still counts as checked, so nameChecked alone does not mean that there is a
    // name to use.
    EXPECT_TRUE(locator.nameChecked());
    std::string fits(126, 'n');  // with the "/" in front and the terminator: 128 bytes
    EXPECT_TRUE(locator.setName(fits.c_str(), unsigned(fits.size())));
    EXPECT_EQ("/" + fits, locator.name());
    // One letter more makes 129 bytes with the "/" and the terminator, one too many.
    std::string tooLong(127, 'n');
    EXPECT_FALSE(locator.setName(tooLong.c_str(), unsigned(tooLong.size())));
    // Brings back the state in which no name has been looked at.
    locator.reset();
    EXPECT_FALSE(locator.nameChecked());
}

}  // namespace bootinformationtest
