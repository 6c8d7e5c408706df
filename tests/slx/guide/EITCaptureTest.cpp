// The French multiplex capture: our section view and event iterator against libdvbpsi's EIT
// decoder, section by section (whole sections handed over; libdvbpsi never completes a segmented
// schedule, so each section goes alone).
#include "slx/guide/RawEITSection.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"

#include <gtest/gtest.h>

namespace eitcapturetest {

namespace {

struct Row {
    unsigned table, service, eventId, start, duration;
    bool operator==(const Row& o) const {
        return table == o.table && service == o.service && eventId == o.eventId && start == o.start && duration == o.duration;
    }
};

// Takes one byte holding two decimal digits, so 0x45 gives 4 * 10 + 5 = 45.
unsigned bcd(unsigned b) { return (b >> 4) * 10 + (b & 0x0F); }

// libdvbpsi's raw times in seconds, converted here from the broadcast form.
Row rowOf(const dvbpsipeer::EitEventRecord& r) {
    // The start field packs the Modified Julian Date above 24 bits of BCD hours, minutes and
    // seconds.
    unsigned mjd = static_cast<unsigned>(r.start >> 24);
    unsigned t = static_cast<unsigned>(r.start & 0xFFFFFF);
    // MJD 40587 is 1 January 1970, so the subtraction gives Unix days. For example, day 40588 with
    // time 0x013000 gives 86400 + 3600 + 1800 = 91800.
    unsigned start = (mjd - 40587) * 86400 + bcd(t >> 16) * 3600 + bcd(t >> 8 & 0xFF) * 60 + bcd(t & 0xFF);
    unsigned d = r.duration;
    // Durations have the same BCD layout without a date: 0x013000 is 5400 seconds.
    unsigned duration = bcd(d >> 16) * 3600 + bcd(d >> 8 & 0xFF) * 60 + bcd(d & 0xFF);
    return Row{r.tableId, r.serviceId, r.eventId, start, duration};
}

TEST(EITCapture, OurIteratorReadsEverySectionAsLibdvbpsiDoes) {
    std::vector<testsupport::TsSection> sections =
        testsupport::reassembleSections(testsupport::readFile(std::string(QUOLT_FIXTURES_DIR) + "/streams/fr-dvbt-r4-si-epg.ts"), {0x12});
    unsigned compared = 0, events = 0, badCrc = 0;
    for (const testsupport::TsSection& s : sections) {
        RawEITSection raw(s.bytes.data(), static_cast<unsigned>(s.bytes.size()));
        std::vector<dvbpsipeer::EitEventRecord> theirs = dvbpsipeer::decodeEitSection(s.bytes);
        // On a CRC failure libdvbpsi must yield no events either. The section is then skipped, so
        // it adds nothing to the compared count and its contents are never iterated.
        if (!raw.crcCheckPasses()) {
            ++badCrc;
            EXPECT_TRUE(theirs.empty());
            continue;
        }
        ASSERT_TRUE(raw.isValid());
        std::vector<Row> ours;
        for (EITSectionConstIterator it = raw.begin(); it != raw.end(); ++it) {
            ASSERT_TRUE(it.isValid());
            ours.push_back(Row{raw.tid(), raw.serviceId(), it.id(), it.timeRange().cStartTime(), it.timeRange().duration()});
        }
        std::vector<Row> expected;
        for (const dvbpsipeer::EitEventRecord& r : theirs) {
            expected.push_back(rowOf(r));
            EXPECT_EQ(raw.transportStreamId(), r.tsid);
            EXPECT_EQ(raw.originalNetworkId(), r.onid);
        }
        // This has to be fatal: the loop below indexes expected by positions in ours, and a
        // shorter expected would be read past its end.
        ASSERT_EQ(expected.size(), ours.size()) << "section of table " << raw.tid() << " service " << raw.serviceId() << " number " << raw.sectionNo() << " of " << raw.lastSectionNo() << " length " << raw.length() << " compared " << compared;
        for (size_t i = 0; i < ours.size(); ++i) EXPECT_TRUE(ours[i] == expected[i]) << "event " << ours[i].eventId;
        ++compared;
        events += static_cast<unsigned>(ours.size());
    }
    // These totals keep the test from passing on nothing. With an empty capture the loop would
    // never run and no comparison would fail.
    EXPECT_EQ(1u, badCrc) << "the capture's one EIT section with a bad CRC";
    EXPECT_GT(compared, 1400u);
    EXPECT_GT(events, 1000u);
}

}  // namespace

}  // namespace eitcapturetest
