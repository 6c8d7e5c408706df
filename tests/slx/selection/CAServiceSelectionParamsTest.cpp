// The CA selection parameters: walking a CA module's delivery descriptors location by location,
// the addresses and satellite data of a location, the supplied PMT's check, and the rewrite of a
// delivery descriptor from the parameters a tuner locked with.
#include "slx/selection/CADeliverySystemDescriptors.h"
#include "slx/selection/CAServiceSelectionParams.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TestCountries.h"

#include <gtest/gtest.h>

#include <vector>

using testsection::Bytes;
using testsection::descriptor;
using testsection::operator+;

namespace {

using testcountry::UK;

// Terrestrial delivery descriptor: centre frequency in kHz, then bytes 6 to 8 as given.
Bytes terrestrial(unsigned kHz, unsigned char byte6 = 0x1F, unsigned char byte7 = 0x00, unsigned char byte8 = 0x00) {
    unsigned centre = kHz * 100;
    return descriptor(0x5A, {static_cast<unsigned char>(centre >> 24), static_cast<unsigned char>(centre >> 16),
                             static_cast<unsigned char>(centre >> 8), static_cast<unsigned char>(centre), byte6, byte7, byte8,
                             0xFF, 0xFF, 0xFF, 0xFF});
}

// 11.778 GHz, 19.2 degrees (east unless west), vertical, DVB-S2 8PSK, 27.5 Msymbol/s, FEC 3/4.
Bytes satellite(bool east = true) {
    return descriptor(0x43, {0x01, 0x17, 0x78, 0x00, 0x01, 0x92, static_cast<unsigned char>((east ? 0x80 : 0x00) | 0x20 | 0x04 | 0x02),
                             0x02, 0x75, 0x00, 0x04});
}

// 346 MHz, 64-QAM, 6.9 Msymbol/s.
Bytes cable() { return descriptor(0x44, {0x03, 0x46, 0x00, 0x00, 0xFF, 0xF0, 0x03, 0x00, 0x69, 0x00, 0x05}); }

Bytes s2Satellite() { return descriptor(0x79, {0x00}); }

Bytes t2Short(unsigned char plp) { return descriptor(0x7F, {0x04, plp}); }

// A T2 delivery descriptor with one cell at a centre frequency (kHz).
Bytes t2Long(unsigned char plp, unsigned kHz) {
    unsigned centre = kHz * 100;
    return descriptor(0x7F, {0x04, plp, 0x80, 0x01, 0x02, 0x00, 0x00, 0x07, static_cast<unsigned char>(centre >> 24),
                             static_cast<unsigned char>(centre >> 16), static_cast<unsigned char>(centre >> 8),
                             static_cast<unsigned char>(centre), 0x00});
}

CAServiceSelectionParams broadcastTune(const Bytes& loop, unsigned serviceId = 0x1044, const unsigned char* pmt = nullptr) {
    CAServiceSelectionParams params(serviceId, static_cast<unsigned>(loop.size()), loop.data(), pmt);
    params.setCountry(UK);
    return params;
}

CAServiceSelectionParams tuneOnly(const Bytes& loop) {
    CAServiceSelectionParams params(static_cast<unsigned>(loop.size()), loop.data());
    params.setCountry(UK);
    return params;
}

}  // namespace

TEST(CAServiceSelectionParams, ServiceTuneSkipsUnusableLocations) {
    Bytes loop = cable() + terrestrial(474000);
    CAServiceSelectionParams params = broadcastTune(loop);
    EXPECT_EQ(CAServiceSelectionParams::USABLE, params.prepareDeliveryDescriptor());
    EXPECT_EQ(2, params.nextDeliveryDescriptorIndex());
    TransportStreamAddress address = params.tsAddrFromDeliverySysDesc();
    EXPECT_EQ(21, address.channelNumber());
    EXPECT_EQ(NETWORK_TERRESTRIAL, address.getNetworkType());
    EXPECT_EQ(CAServiceSelectionParams::NOT_FOUND, params.prepareDeliveryDescriptor()) << "no location left";
    EXPECT_EQ(255, params.nextDeliveryDescriptorIndex());
    EXPECT_FALSE(params.tsAddrFromDeliverySysDesc().isValid());
}

TEST(CAServiceSelectionParams, SatelliteWithS2IsOneLocation) {
    Bytes loop = satellite() + s2Satellite() + terrestrial(482000);
    CAServiceSelectionParams params = broadcastTune(loop);
    ASSERT_EQ(CAServiceSelectionParams::USABLE, params.prepareDeliveryDescriptor());
    TransportStreamAddress address = params.tsAddrFromDeliverySysDesc();
    EXPECT_EQ(NETWORK_SATELLITE, address.getNetworkType());
    EXPECT_EQ(11778000u, address.getFrequency());
    EXPECT_EQ(27500u, address.getSymbolRate());
    EXPECT_FALSE(address.polarisationIsHorizontal());
    EXPECT_EQ(-1, address.getLNBConfigID());
    EXPECT_EQ(static_cast<unsigned>(satellite().size() + s2Satellite().size()), params.sizeOfDeliverySystemLocationDescription());
    std::vector<unsigned char> copied(params.sizeOfDeliverySystemLocationDescription());
    ASSERT_TRUE(params.copyDeliverySystemLocationDescription(copied.data()));
    EXPECT_EQ(Bytes(loop.begin(), loop.begin() + static_cast<long>(copied.size())), copied);

    struct Seen {
        int position;
        CAServiceSelectionParams::PolarisationType polarisation;
        unsigned frequency, symbolRate;
    } seen = {};
    params.getSatelliteParamsFromDeliverySysDesc(
        [](int position, CAServiceSelectionParams::PolarisationType polarisation, unsigned frequency, unsigned symbolRate,
           void* user) { *static_cast<Seen*>(user) = Seen{position, polarisation, frequency, symbolRate}; },
        &seen);
    EXPECT_EQ(192, seen.position);
    EXPECT_EQ(CAServiceSelectionParams::LINEAR_VERTICAL, seen.polarisation);
    EXPECT_EQ(11778000u, seen.frequency);

    // The next move skips both descriptors of the satellite location.
    ASSERT_EQ(CAServiceSelectionParams::USABLE, params.prepareDeliveryDescriptor());
    EXPECT_EQ(22, params.tsAddrFromDeliverySysDesc().channelNumber());
    params.getSatelliteParamsFromDeliverySysDesc(
        [](int position, CAServiceSelectionParams::PolarisationType polarisation, unsigned frequency, unsigned symbolRate,
           void* user) { *static_cast<Seen*>(user) = Seen{position, polarisation, frequency, symbolRate}; },
        &seen);
    EXPECT_EQ(0, seen.position);
    EXPECT_EQ(CAServiceSelectionParams::NO_POLARISATION, seen.polarisation);

    Bytes west = satellite(false);
    CAServiceSelectionParams westward = broadcastTune(west);
    ASSERT_EQ(CAServiceSelectionParams::USABLE, westward.prepareDeliveryDescriptor());
    EXPECT_EQ(NETWORK_DVB_S, westward.tsAddrFromDeliverySysDesc().getNetworkType()) << "without S2 descriptor";
    westward.getSatelliteParamsFromDeliverySysDesc(
        [](int position, CAServiceSelectionParams::PolarisationType, unsigned, unsigned, void* user) {
            *static_cast<int*>(user) = position;
        },
        &seen.position);
    EXPECT_EQ(-192, seen.position);
}

TEST(CAServiceSelectionParams, LocationChecks) {
    struct Case {
        const char* what;
        Bytes loop;
        bool tuneOnly;
        CAServiceSelectionParams::OperationResult result;
        int channel;  // of the address, -1 for an invalid one, -2 not looked at
        unsigned plp;
    } cases[] = {
        {"S2 alone", s2Satellite(), true, CAServiceSelectionParams::UNUSABLE_2, -1, 256},
        {"S2 alone, service tune", s2Satellite(), false, CAServiceSelectionParams::UNUSABLE_2, -1, 256},
        {"terrestrial outside the plan", terrestrial(300000), true, CAServiceSelectionParams::UNUSABLE_2, -1, 256},
        {"terrestrial with T2", terrestrial(474000) + t2Short(3), true, CAServiceSelectionParams::USABLE, 21, 3},
        {"terrestrial with long T2", terrestrial(474000) + t2Long(3, 474000), true, CAServiceSelectionParams::UNUSABLE_2, 21, 256},
        {"long T2 alone", t2Long(5, 490000), true, CAServiceSelectionParams::USABLE, 23, 5},
        {"long T2 off plan", t2Long(5, 300000), true, CAServiceSelectionParams::UNUSABLE_1, -1, 256},
        {"short T2 alone", t2Short(1), true, CAServiceSelectionParams::UNUSABLE_1, -1, 256},
        {"other extension", descriptor(0x7F, {0x0D, 0x00}), true, CAServiceSelectionParams::UNUSABLE_1, -1, 256},
        {"satellite out of range", descriptor(0x43, {0x00, 0x05, 0x00, 0x00, 0x01, 0x92, 0x80, 0x02, 0x75, 0x00, 0x04}), true,
         CAServiceSelectionParams::UNUSABLE_2, -2, 256},
        {"unknown tag", descriptor(0x48, {0x01}), true, CAServiceSelectionParams::NOT_FOUND, -1, 256},
        {"no descriptors", Bytes(), true, CAServiceSelectionParams::NOT_FOUND, -1, 256},
        {"a descriptor running past the loop", Bytes{0x5A, 0x20, 0x01}, false, CAServiceSelectionParams::NOT_FOUND, -1, 256},
    };
    for (const Case& c : cases) {
        CAServiceSelectionParams params = c.tuneOnly ? tuneOnly(c.loop) : broadcastTune(c.loop);
        EXPECT_EQ(c.result, params.prepareDeliveryDescriptor()) << c.what;
        if (c.result == CAServiceSelectionParams::NOT_FOUND || c.channel == -2) continue;
        TransportStreamAddress address = params.tsAddrFromDeliverySysDesc();
        EXPECT_EQ(c.channel != -1, address.isValid()) << c.what;
        if (c.channel != -1) {
            EXPECT_EQ(c.channel, address.channelNumber()) << c.what;
        }
        EXPECT_EQ(c.plp, address.getPlpId()) << c.what;
    }
}

TEST(CAServiceSelectionParams, TuneOnlyWithItsOnlyLocationEndsTheLoop) {
    Bytes loop = terrestrial(474000);
    CAServiceSelectionParams params = tuneOnly(loop);
    EXPECT_EQ(CAServiceSelectionParams::TUNE_ONLY, params.getTuneType());
    EXPECT_EQ(CAServiceSelectionParams::USABLE, params.prepareDeliveryDescriptor());
    EXPECT_EQ(255, params.nextDeliveryDescriptorIndex());
    EXPECT_EQ(21, params.tsAddrFromDeliverySysDesc().channelNumber()) << "the location stays current";

    Bytes two = terrestrial(474000) + cable();
    CAServiceSelectionParams first = tuneOnly(two);
    EXPECT_EQ(CAServiceSelectionParams::USABLE, first.prepareDeliveryDescriptor());
    EXPECT_EQ(1, first.nextDeliveryDescriptorIndex());
    EXPECT_EQ(CAServiceSelectionParams::UNUSABLE_2, first.prepareDeliveryDescriptor()) << "a tune only takes the next one as it is";
    EXPECT_EQ(255, first.nextDeliveryDescriptorIndex());
    EXPECT_EQ(CAServiceSelectionParams::NOT_FOUND, first.prepareDeliveryDescriptor());
}

TEST(CAServiceSelectionParams, CopiesAndDefaults) {
    CAServiceSelectionParams none;
    EXPECT_EQ(CAServiceSelectionParams::NONE, none.getTuneType());
    EXPECT_EQ(CountryIF::OTHER, none.getCountry());
    EXPECT_EQ(CAServiceSelectionParams::NOT_FOUND, none.prepareDeliveryDescriptor());
    EXPECT_FALSE(none.validProgramMapSection());
    EXPECT_FALSE(none.validateOptionalDescriptors());

    Bytes loop = cable() + terrestrial(474000);
    CAServiceSelectionParams walked = broadcastTune(loop);
    walked.prepareDeliveryDescriptor();
    CAServiceSelectionParams copy(walked);
    EXPECT_EQ(CountryIF::OTHER, copy.getCountry()) << "a copy has no country";
    EXPECT_EQ(2, copy.nextDeliveryDescriptorIndex());
    CAServiceSelectionParams assigned;
    assigned.setCountry(4);
    assigned = walked;
    EXPECT_EQ(4u, assigned.getCountry()) << "assignment keeps the country";
    EXPECT_TRUE(assigned.broadcastTune());
    assigned.clear();
    EXPECT_EQ(CAServiceSelectionParams::NONE, assigned.getTuneType());
    EXPECT_EQ(4u, assigned.getCountry());

    // Fresh copies of the module's bytes, freed by whoever holds the request.
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = 0x1044;
    Bytes pmt = testsection::make(h, testsection::pmtBody(0x100, {}, {{0x02, 0x100, {}}}));
    const unsigned char* locations = loop.data();
    const unsigned char* pmtSection = pmt.data();
    ASSERT_TRUE(CAServiceSelectionParams::copyData(static_cast<unsigned>(loop.size()), &locations, &pmtSection));
    EXPECT_NE(loop.data(), locations);
    EXPECT_NE(pmt.data(), pmtSection);
    CAServiceSelectionParams owned(0x1044, static_cast<unsigned>(loop.size()), locations, pmtSection);
    owned.setCountry(UK);
    EXPECT_TRUE(owned.validProgramMapSection());
    EXPECT_EQ(CAServiceSelectionParams::USABLE, owned.prepareDeliveryDescriptor());
    owned.destroyData();
    EXPECT_FALSE(owned.programMapSectionAvailable());
}

TEST(CAServiceSelectionParams, SuppliedPmtIsCheckedForCrcAndProgramme) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = 0x1044;
    Bytes good = testsection::make(h, testsection::pmtBody(0x100, {}, {{0x02, 0x100, {}}}));
    Bytes badCrc = good;
    badCrc[badCrc.size() - 1] ^= 0x01;
    h.tidxt = 0x1045;
    Bytes otherProgramme = testsection::make(h, testsection::pmtBody(0x100, {}, {{0x02, 0x100, {}}}));
    h.tidxt = 0x1044;
    h.current = false;
    Bytes notCurrent = testsection::make(h, testsection::pmtBody(0x100, {}, {{0x02, 0x100, {}}}));
    Bytes loop = terrestrial(474000);
    struct Case {
        const char* what;
        const Bytes& pmt;
        bool valid;
    } cases[] = {{"good", good, true}, {"wrong CRC", badCrc, false}, {"other programme", otherProgramme, false}, {"not current", notCurrent, false}};
    for (const Case& c : cases) {
        CAServiceSelectionParams params = broadcastTune(loop, 0x1044, c.pmt.data());
        EXPECT_TRUE(params.programMapSectionAvailable());
        EXPECT_EQ(c.valid, params.validProgramMapSection()) << c.what;
    }
}

namespace {

CADeliverySystemDescriptors::Container containerOf(const Bytes& bytes) {
    CADeliverySystemDescriptors::Container container;
    container.createBuffer(static_cast<unsigned>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) container.body()[i] = bytes[i];
    return container;
}

Bytes contentOf(const CADeliverySystemDescriptors::Container& container) {
    return Bytes(container.body(), container.body() + container.length());
}

}  // namespace

// Every field is replaced, not merged: a descriptor with all field bits set reads as tuned.
TEST(CADeliverySystemDescriptors, TerrestrialFieldsTakeTheTunedValues) {
    ZAZ_TuneToParams tuned = {};
    tuned.frequency = 482000;
    tuned.bandwidth = ZAZ_BANDWIDTH_8MHZ;
    tuned.highPriority = 0;
    tuned.constellation = ZAZ_CONSTELLATION_QAM16;
    tuned.hierarchy = 2;
    tuned.codeRateHp = ZAZ_CODE_RATE_2_3;
    tuned.codeRateLp = ZAZ_CODE_RATE_7_8;
    tuned.guardInterval = 2;  // 1/8
    tuned.transmissionMode = 1;
    CADeliverySystemDescriptors::Container container = containerOf(terrestrial(474000, 0xFF, 0xFF, 0xFF));
    CADeliverySystemDescriptors::update(container, tuned);
    Bytes d = contentOf(container);
    EXPECT_EQ(Bytes({0x5A, 11, 0x02, 0xDF, 0x79, 0x40}), Bytes(d.begin(), d.begin() + 6));
    EXPECT_EQ(0x0Fu, d[6]) << "bandwidth 8 MHz (0), low priority, other bits kept";
    EXPECT_EQ(0x40u | (2 << 3) | 1, d[7]) << "16-QAM, hierarchy 2, HP 2/3";
    EXPECT_EQ((4u << 5) | (2 << 3) | (1 << 1) | 1, d[8]) << "LP 7/8, guard 1/8, 8k, other frequency flag kept";

    // Announced at guard 1/4, tuned at 1/8: the descriptor says 1/8.
    CADeliverySystemDescriptors::Container quarter = containerOf(terrestrial(474000, 0x1F, 0x00, 3 << 3));
    CADeliverySystemDescriptors::update(quarter, tuned);
    EXPECT_EQ(2u, (contentOf(quarter)[8] >> 3) & 3);

    struct Case {
        uint32_t zazBandwidth, dvbBandwidth;
    } bandwidths[] = {{ZAZ_BANDWIDTH_6MHZ, 2}, {ZAZ_BANDWIDTH_7MHZ, 1}, {ZAZ_BANDWIDTH_8MHZ, 0}, {ZAZ_BANDWIDTH_SEARCH, 0}};
    for (const Case& c : bandwidths) {
        tuned.bandwidth = c.zazBandwidth;
        tuned.highPriority = 1;
        CADeliverySystemDescriptors::Container b = containerOf(terrestrial(474000, 0x00));
        CADeliverySystemDescriptors::update(b, tuned);
        EXPECT_EQ((c.dvbBandwidth << 5) | 0x10u, contentOf(b)[6]) << c.zazBandwidth;
    }
}

TEST(CADeliverySystemDescriptors, SatelliteAndCableChangeModulationOnlyAfterABlindTune) {
    ZAZ_TuneToParams tuned = {};
    tuned.frequency = 11778250;
    tuned.constellation = ZAZ_CONSTELLATION_QPSK;
    tuned.symbolRate = 22000;
    tuned.searchFlag = 0;
    CADeliverySystemDescriptors::Container sat = containerOf(satellite());
    CADeliverySystemDescriptors::update(sat, tuned);
    Bytes d = contentOf(sat);
    EXPECT_EQ(Bytes({0x01, 0x17, 0x78, 0x25}), Bytes(d.begin() + 2, d.begin() + 6));
    EXPECT_EQ(satellite()[8], d[8]) << "not a blind tune";
    EXPECT_EQ(Bytes({0x02, 0x75, 0x00, 0x04}), Bytes(d.begin() + 9, d.end()));

    tuned.searchFlag = 1;
    CADeliverySystemDescriptors::update(sat, tuned);
    d = contentOf(sat);
    EXPECT_EQ(static_cast<unsigned char>((satellite()[8] & ~3) | 1), d[8]) << "QPSK replaces 8PSK";
    EXPECT_EQ(Bytes({0x02, 0x20, 0x00, 0x04}), Bytes(d.begin() + 9, d.end())) << "22.0000 Msymbol/s, FEC kept";

    tuned.frequency = 354000;
    tuned.constellation = ZAZ_CONSTELLATION_QAM256;
    tuned.symbolRate = 6875;
    CADeliverySystemDescriptors::Container cab = containerOf(cable());
    CADeliverySystemDescriptors::update(cab, tuned);
    d = contentOf(cab);
    EXPECT_EQ(Bytes({0x03, 0x54, 0x00, 0x00}), Bytes(d.begin() + 2, d.begin() + 6));
    EXPECT_EQ(5u, d[8]);
    EXPECT_EQ(Bytes({0x00, 0x68, 0x75, 0x05}), Bytes(d.begin() + 9, d.end()));

    // Too short, or another tag: untouched.
    Bytes whole = terrestrial(474000);
    Bytes shortOne(whole.begin(), whole.begin() + 12);
    CADeliverySystemDescriptors::Container small = containerOf(shortOne);
    CADeliverySystemDescriptors::update(small, tuned);
    EXPECT_EQ(shortOne, contentOf(small));
    Bytes other = descriptor(0x48, Bytes(11, 0xAA));
    CADeliverySystemDescriptors::Container unknown = containerOf(other);
    CADeliverySystemDescriptors::update(unknown, tuned);
    EXPECT_EQ(other, contentOf(unknown));
    CADeliverySystemDescriptors::Container empty;
    CADeliverySystemDescriptors::update(empty, tuned);
    EXPECT_EQ(0u, empty.length());
}
