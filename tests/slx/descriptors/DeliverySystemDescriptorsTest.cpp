#include "slx/descriptors/CableDeliveryDescriptor.h"
#include "slx/descriptors/FrequencyListDescriptor.h"
#include "slx/core/LNBInfoWithOrbitalPosition.h"
#include "slx/descriptors/SatelliteDeliveryDescriptor.h"
#include "slx/descriptors/T2DeliverySystemDescriptor.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "tests/support/SectionBuilder.h"

#include <gtest/gtest.h>

using testsection::Bytes;
using testsection::descriptor;

namespace {

// A terrestrial descriptor: centre frequency, then bytes 6 to 8 as given.
Bytes terrestrial(unsigned frequency, unsigned char b6, unsigned char b7, unsigned char b8) {
    return descriptor(0x5A, {static_cast<unsigned char>(frequency >> 24), static_cast<unsigned char>(frequency >> 16),
                             static_cast<unsigned char>(frequency >> 8), static_cast<unsigned char>(frequency), b6, b7, b8, 0xFF,
                             0xFF, 0xFF, 0xFF});
}

// A satellite descriptor: frequency and orbital BCD bytes, the flags byte, symbol rate bytes and
// the last byte (symbol rate digit and FEC).
Bytes satellite(Bytes frequency, Bytes orbital, unsigned char flags, Bytes symbolRate, unsigned char last) {
    Bytes p = frequency;
    p.insert(p.end(), orbital.begin(), orbital.end());
    p.push_back(flags);
    p.insert(p.end(), symbolRate.begin(), symbolRate.end());
    p.push_back(last);
    return descriptor(0x43, p);
}

Bytes cable(Bytes frequency, unsigned char modulation, Bytes symbolRate, unsigned char last) {
    Bytes p = frequency;
    p.push_back(0xFF);
    p.push_back(0xF2);
    p.push_back(modulation);
    p.insert(p.end(), symbolRate.begin(), symbolRate.end());
    p.push_back(last);
    return descriptor(0x44, p);
}

}  // namespace

TEST(TerrestrialDeliveryDescriptor, Fields) {
    // The French multiplex R4 as broadcast: no frequency given, 8 MHz, 64-QAM, 8k, guard 1/8.
    Bytes fr = terrestrial(0xFFFFFFFF, 0x1F, 0x8B, 0x12);
    TerrestrialDeliveryDescriptor t{Descriptor(fr.data())};
    EXPECT_EQ(0xFFFFFFFFu, t.centreFrequency());
    EXPECT_EQ(0u, t.bandwidth());
    EXPECT_EQ(8000000, t.bandwidthHz());
    EXPECT_EQ(2u, t.constellation());
    EXPECT_EQ(1u, t.hierarchy());
    EXPECT_EQ(3u, t.codeRateHP());
    EXPECT_EQ(0u, t.codeRateLP());
    EXPECT_EQ(2u, t.guardInterval());
    EXPECT_EQ(1u, t.transmissionMode());
    EXPECT_EQ(8, t.transmissionModeK());
    EXPECT_EQ(0u, t.otherFrequencies());
    // 191.625 MHz in units of 10 Hz; LP 1/2, guard 1/16, 2k, other frequencies.
    Bytes au = terrestrial(19162500, 0x3F, 0x02, 0x09 | 0x01);
    TerrestrialDeliveryDescriptor a{Descriptor(au.data())};
    EXPECT_EQ(19162500u, a.centreFrequency());
    EXPECT_EQ(191625u, a.centreFrequency() / 100);
    EXPECT_EQ(0u, a.transmissionMode());
    EXPECT_EQ(2, a.transmissionModeK());
    EXPECT_EQ(1u, a.guardInterval());
    EXPECT_EQ(1u, a.otherFrequencies());
}

TEST(TerrestrialDeliveryDescriptor, BandwidthAndModeMaps) {
    const int hz[8] = {8000000, 7000000, 6000000, -1, -1, -1, -1, -1};
    for (unsigned code = 0; code < 8; ++code) {
        Bytes d = terrestrial(0, static_cast<unsigned char>(code << 5), 0, 0);
        EXPECT_EQ(hz[code], TerrestrialDeliveryDescriptor(Descriptor(d.data())).bandwidthHz()) << code;
    }
    const int k[4] = {2, 8, -1, -1};
    for (unsigned mode = 0; mode < 4; ++mode) {
        Bytes d = terrestrial(0, 0, 0, static_cast<unsigned char>(mode << 1));
        EXPECT_EQ(k[mode], TerrestrialDeliveryDescriptor(Descriptor(d.data())).transmissionModeK()) << mode;
    }
    for (unsigned c = 0; c < 4; ++c) {
        for (unsigned rate = 0; rate < 8; ++rate) {
            Bytes d = terrestrial(0, 0, static_cast<unsigned char>((c << 6) | rate), static_cast<unsigned char>(rate << 5));
            TerrestrialDeliveryDescriptor t{Descriptor(d.data())};
            EXPECT_EQ(c, t.constellation());
            EXPECT_EQ(rate, t.codeRateHP());
            EXPECT_EQ(rate, t.codeRateLP());
        }
    }
}

TEST(T2DeliverySystemDescriptor, ShortTfsAndFull) {
    Bytes bare = testsection::extension(0x04, {0x03, 0x80, 0x01});
    T2DeliverySystemDescriptor b{Descriptor(bare.data())};
    EXPECT_EQ(3u, b.plpId());
    EXPECT_EQ(0x8001u, b.t2SystemId());
    EXPECT_EQ(0u, b.centreFrequency());
    Bytes full = testsection::extension(0x04, {0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x07, 0x02, 0x5A, 0x01, 0x90});
    T2DeliverySystemDescriptor f{Descriptor(full.data())};
    EXPECT_EQ(0u, f.tfsFlag());
    EXPECT_EQ(0x025A0190u, f.centreFrequency());
    Bytes tfs = testsection::extension(0x04, {0x00, 0x00, 0x01, 0x02, 0x01, 0x00, 0x07, 0x02, 0x5A, 0x01, 0x90});
    T2DeliverySystemDescriptor s{Descriptor(tfs.data())};
    EXPECT_EQ(1u, s.tfsFlag());
    EXPECT_EQ(0u, s.centreFrequency());
}

TEST(CableDeliveryDescriptor, BcdFrequencyAndSymbolRate) {
    struct Case {
        Bytes frequency;
        unsigned kHz;
    } cases[] = {
        {{0x03, 0x46, 0x00, 0x00}, 346000},
        {{0x00, 0x31, 0x20, 0x00}, 31200},
        {{0x03, 0x12, 0x00, 0x00}, 312000},
        {{0x08, 0x62, 0x50, 0x01}, 862500},  // the last digit (100 Hz) is cut off
        {{0x00, 0x00, 0x00, 0x0A}, 1},       // a nibble above 9 counts with its value
    };
    for (const Case& c : cases) {
        Bytes d = cable(c.frequency, 0x03, {0x00, 0x69, 0x00}, 0x03);
        CableDeliveryDescriptor v{Descriptor(d.data())};
        EXPECT_EQ(c.kHz, v.frequency());
        EXPECT_EQ(6900u, v.symbolRate());
        EXPECT_EQ(3u, v.fecInner());
    }
    Bytes d = cable({0x03, 0x46, 0x00, 0x00}, 0x05, {0x00, 0x68, 0x75}, 0x05);
    EXPECT_EQ(6875u, CableDeliveryDescriptor(Descriptor(d.data())).symbolRate());
}

TEST(CableDeliveryDescriptor, ModulationMap) {
    const unsigned expected[16] = {0, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    for (unsigned code = 0; code < 16; ++code) {
        Bytes d = cable({0, 0, 0, 0}, static_cast<unsigned char>(code), {0, 0, 0}, 0);
        EXPECT_EQ(expected[code], CableDeliveryDescriptor(Descriptor(d.data())).modulation()) << code;
        Bytes high = cable({0, 0, 0, 0}, static_cast<unsigned char>(0xF0 | code), {0, 0, 0}, 0);
        EXPECT_EQ(expected[code], CableDeliveryDescriptor(Descriptor(high.data())).modulation()) << code;
    }
}

TEST(SatelliteDeliveryDescriptor, FrequencyPositionAndSymbolRate) {
    // 11.72 GHz at 19.2 degrees east, vertical, DVB-S QPSK, 27.5 Msymbol/s, FEC 3/4.
    Bytes d = satellite({0x01, 0x17, 0x20, 0x00}, {0x01, 0x92}, 0x80 | 0x20 | 0x01, {0x02, 0x75, 0x00}, 0x03);
    SatelliteDeliveryDescriptor s{Descriptor(d.data())};
    EXPECT_EQ(11720000u, s.frequency());
    EXPECT_EQ(192u, s.orbitalPosition());
    EXPECT_EQ(1u, s.orbitalPositionEast());
    EXPECT_EQ(1u, s.polarisation());
    EXPECT_EQ(0u, s.isDVBS2Modulation());
    EXPECT_EQ(0x22u, s.modulationSystem());
    EXPECT_EQ(4u, s.rollOffFactor());
    EXPECT_EQ(1u, s.modulationType());
    EXPECT_EQ(27500u, s.symbolRate());
    EXPECT_EQ(64u, s.FEC());
    // 30.0 degrees west, circular right, DVB-S2 8PSK with roll-off 0.20.
    Bytes w = satellite({0x01, 0x20, 0x12, 0x50}, {0x03, 0x00}, 0x60 | 0x10 | 0x04 | 0x02, {0x03, 0x00, 0x00}, 0x09);
    SatelliteDeliveryDescriptor s2{Descriptor(w.data())};
    EXPECT_EQ(12012500u, s2.frequency());
    EXPECT_EQ(300u, s2.orbitalPosition());
    EXPECT_EQ(0u, s2.orbitalPositionEast());
    EXPECT_EQ(3u, s2.polarisation());
    EXPECT_EQ(0x20u, s2.modulationSystem());
    EXPECT_EQ(2u, s2.rollOffFactor());
    EXPECT_EQ(2u, s2.modulationType());
    EXPECT_EQ(30000u, s2.symbolRate());
    EXPECT_EQ(2048u, s2.FEC());
}

// Every modulation type under both systems, every roll-off, every FEC value.
TEST(SatelliteDeliveryDescriptor, ModulationRollOffAndFecMaps) {
    const unsigned constellation[2][4] = {{10, 1, 2, 3}, {10, 1, 2, 0}};
    for (unsigned system = 0; system < 2; ++system) {
        for (unsigned type = 0; type < 4; ++type) {
            for (unsigned rollOff = 0; rollOff < 4; ++rollOff) {
                unsigned char flags = static_cast<unsigned char>((rollOff << 3) | (system << 2) | type);
                Bytes d = satellite({0, 0, 0, 0}, {0, 0}, flags, {0, 0, 0}, 0);
                SatelliteDeliveryDescriptor s{Descriptor(d.data())};
                EXPECT_EQ(constellation[system][type], s.modulationType()) << system << " " << type;
                EXPECT_EQ(system == 1 ? rollOff : 4u, s.rollOffFactor());
                EXPECT_EQ(system == 1 ? 0x20u : 0x22u, s.modulationSystem());
            }
        }
    }
    const unsigned fec[16] = {0, 8, 32, 64, 256, 512, 1024, 16, 128, 2048, 8192, 8192, 8192, 8192, 8192, 4096};
    for (unsigned code = 0; code < 16; ++code) {
        Bytes d = satellite({0, 0, 0, 0}, {0, 0}, 0, {0x02, 0x75, 0x00}, static_cast<unsigned char>(0x50 | code));
        SatelliteDeliveryDescriptor s{Descriptor(d.data())};
        EXPECT_EQ(fec[code], s.FEC()) << code;
        EXPECT_EQ(27500u, s.symbolRate());  // the high nibble of the last byte is the seventh digit, cut off
    }
}

TEST(FrequencyListDescriptor, EntriesAndCounts) {
    Bytes two = descriptor(0x62, {0xFF, 0x02, 0x5A, 0x01, 0x90, 0x02, 0x5B, 0x01, 0x90});
    FrequencyListDescriptor f{Descriptor(two.data())};
    EXPECT_EQ(3u, f.codingType());
    ASSERT_EQ(2, f.numberOfFrequencies());
    EXPECT_EQ(0x025A0190u, f.centreFrequency(0));
    EXPECT_EQ(0x025B0190u, f.centreFrequency(1));
    EXPECT_EQ(0u, f.centreFrequency(2));
    Bytes codingOnly = descriptor(0x62, {0x01});
    EXPECT_EQ(0, FrequencyListDescriptor(Descriptor(codingOnly.data())).numberOfFrequencies());
    Bytes empty = descriptor(0x62, {});
    EXPECT_EQ(-1, FrequencyListDescriptor(Descriptor(empty.data())).numberOfFrequencies());
    EXPECT_EQ(0u, FrequencyListDescriptor(Descriptor(empty.data())).codingType());
}

TEST(LNBInfoWithOrbitalPosition, PairsAnLnbWithAPosition) {
    ArrayOfLNBInfoWithOrbitalPosition lnbs;
    lnbs.push_back(LNBInfoWithOrbitalPosition(1, 192));
    lnbs.push_back(LNBInfoWithOrbitalPosition(2, -300));
    EXPECT_EQ(2, lnbs[1].lnbId());
    EXPECT_EQ(-300, lnbs[1].orbitalPosition());
}
