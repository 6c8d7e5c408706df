// Transport-stream addresses: what each constructor leaves, validity, "the same multiplex" across
// the delivery systems, the next channel, and the three tables between the middleware's numbering
// and the tuner porting layer's.
#include "slx/core/TransportStreamAddress.h"
#include "slx/core/TunerTypeMappers.h"

#include <gtest/gtest.h>

namespace {

TransportStreamAddress terrestrial(unsigned type, int channel, unsigned plp = 256, bool lowPriority = false) {
    TransportStreamAddress a(channel, static_cast<ZAZ_Network>(type));
    a.setPlpId(plp);
    a.setLowPriority(lowPriority);
    return a;
}

TransportStreamAddress satellite(unsigned type, unsigned frequency, bool horizontal = true, int lnb = 1) {
    return TransportStreamAddress(frequency, horizontal, 27500u, lnb, CODE_RATE_3_4, MODULATION_QPSK, static_cast<ZAZ_Network>(type));
}

TEST(TransportStreamAddress, DefaultIsInvalidAndEqualToNothing) {
    TransportStreamAddress a;
    EXPECT_FALSE(a.isValid());
    EXPECT_EQ(NETWORK_NONE, a.getNetworkType());
    EXPECT_FALSE(a == TransportStreamAddress());
    EXPECT_EQ(-1, a.channelNumber());
    EXPECT_EQ(0x1FFFFu, a.cellIdentifier());
    EXPECT_EQ(256u, a.getPlpId());
    EXPECT_EQ(ANALOG_TV_SYSTEM_DEFAULT, a.getTVSystem());
}

TEST(TransportStreamAddress, ConstructorsSetTheirFields) {
    TransportStreamAddress t(21);
    EXPECT_EQ(NETWORK_TERRESTRIAL, t.getNetworkType());
    EXPECT_EQ(21, t.channelNumber());
    EXPECT_EQ(6u, static_cast<unsigned>(t.getTVSystem()));

    TransportStreamAddress typed(30, static_cast<ZAZ_Network>(ZAZ_NETWORK_DVBT2));
    EXPECT_EQ(NETWORK_DVB_T2, typed.getNetworkType());
    EXPECT_EQ(1u, static_cast<unsigned>(typed.getTVSystem()));

    TransportStreamAddress cell(30, 0x1234u, static_cast<ZAZ_Network>(ZAZ_NETWORK_DVBT));
    EXPECT_EQ(0x1234u, cell.cellIdentifier());

    // From porting-layer values: ZAZ 16-QAM (3) is the middleware's 5, code rates are the same.
    TransportStreamAddress zaz(11778000u, true, 27500u, 2, static_cast<ZAZ_CodeRate>(ZAZ_CODE_RATE_3_4),
                               static_cast<ZAZ_Constellation>(ZAZ_CONSTELLATION_QAM16), static_cast<ZAZ_Network>(ZAZ_NETWORK_DVBS2));
    EXPECT_EQ(MODULATION_QAM16, zaz.getModulationType());
    EXPECT_EQ(CODE_RATE_3_4, zaz.getCodeRate());
    EXPECT_EQ(2, zaz.getLNBConfigID());
    EXPECT_TRUE(zaz.polarisationIsHorizontal());
    EXPECT_EQ(NETWORK_DVB_S2, zaz.getNetworkType());

    TransportStreamAddress middleware(11778000u, false, 27500u, 2, CODE_RATE_3_4, static_cast<ModulationType>(3),
                                      static_cast<ZAZ_Network>(ZAZ_NETWORK_SATELLITE));
    EXPECT_EQ(3u, static_cast<unsigned>(middleware.getModulationType()));

    TransportStreamAddress analogue(5, ANALOG_TV_SYSTEM_1);
    EXPECT_EQ(NETWORK_ANALOGUE, analogue.getNetworkType());
    EXPECT_EQ(ANALOG_TV_SYSTEM_1, analogue.getTVSystem());

    TransportStreamAddress cable(346000u, 6900u, 8000u, MODULATION_QAM64);
    EXPECT_EQ(NETWORK_DVB_C, cable.getNetworkType());
    EXPECT_EQ(346000u, cable.getFrequency());
    EXPECT_EQ(6900u, cable.getSymbolRate());
    EXPECT_EQ(8000u, cable.getBandwidth());

    TransportStreamAddress ip(quolt::String("239.1.1.1"), 1234);
    EXPECT_EQ(NETWORK_IP, ip.getNetworkType());
    EXPECT_EQ(quolt::String("239.1.1.1"), ip.getIP());
    EXPECT_EQ(1234, ip.getPortNumber());
}

TEST(TransportStreamAddress, Validity) {
    struct Case {
        TransportStreamAddress address;
        bool valid;
    } cases[] = {
        {TransportStreamAddress(21), true},
        {TransportStreamAddress(-1), false},
        {terrestrial(1, 0), true},
        {terrestrial(16, -1), false},
        {TransportStreamAddress(4, ANALOG_TV_SYSTEM_DEFAULT), true},
        {satellite(2, 0), true},
        {satellite(32, 10714000), true},
        {TransportStreamAddress(0u, 0u, 0u, MODULATION_UNKNOWN), true},
        {TransportStreamAddress(quolt::String(""), 80), false},
        {TransportStreamAddress(quolt::String("10.0.0.1"), 0), true},
        {terrestrial(3, 21), false},
        {terrestrial(0x80, 21), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.valid, c.address.isValid()) << c.address.getNetworkType();
    EXPECT_EQ(NETWORK_NONE, terrestrial(3, 21).getNetworkType());
    EXPECT_EQ(NETWORK_NONE, terrestrial(0x80, 21).getNetworkType());
}

TEST(TransportStreamAddress, TerrestrialGenerationsAgainstSeventeen) {
    struct Case {
        unsigned a, b;
        bool equal;
    } cases[] = {
        {1, 1, true}, {1, 17, true}, {17, 1, true}, {16, 17, true}, {17, 16, true},
        {17, 17, true}, {1, 16, false}, {16, 1, false}, {17, 8, false}, {8, 17, false}, {8, 8, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, terrestrial(c.a, 30) == terrestrial(c.b, 30)) << c.a << " vs " << c.b;
        EXPECT_EQ(!c.equal, terrestrial(c.a, 30) != terrestrial(c.b, 30)) << c.a << " vs " << c.b;
    }
}

TEST(TransportStreamAddress, SatelliteGenerationsAgainstThirtyFour) {
    struct Case {
        unsigned a, b;
        bool equal;
    } cases[] = {
        {2, 2, true}, {2, 34, true}, {34, 2, true}, {32, 34, true}, {34, 32, true}, {34, 34, true}, {2, 32, false}, {32, 2, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.equal, satellite(c.a, 11778000) == satellite(c.b, 11778000)) << c.a << " vs " << c.b;
}

TEST(TransportStreamAddress, FieldsThatMakeADifference) {
    // Terrestrial: channel, hierarchy priority and PLP count; cell and fine tuning do not.
    TransportStreamAddress base = terrestrial(17, 30);
    TransportStreamAddress cell = base;
    cell.setCellIdentifier(7);
    cell.setFineTuneOffset(166);
    cell.setFrequency(546000);
    EXPECT_TRUE(base == cell);
    EXPECT_FALSE(base == terrestrial(17, 30, 256, true));
    EXPECT_FALSE(terrestrial(16, 30, 256) == terrestrial(16, 30, 0));
    EXPECT_FALSE(base == terrestrial(17, 31));
    TransportStreamAddress hierarchical = base;
    hierarchical.setHierarchy(true);
    EXPECT_FALSE(base == hierarchical);

    // Satellite: frequency, symbol rate, polarisation, LNB; code rate and modulation do not.
    EXPECT_FALSE(satellite(34, 11778000) == satellite(34, 11778001));
    EXPECT_FALSE(satellite(34, 11778000, true) == satellite(34, 11778000, false));
    EXPECT_FALSE(satellite(34, 11778000, true, 1) == satellite(34, 11778000, true, 2));
    TransportStreamAddress otherRate = satellite(34, 11778000);
    otherRate.setSymbolRate(22000);
    EXPECT_FALSE(satellite(34, 11778000) == otherRate);
    EXPECT_TRUE(satellite(34, 11778000) == TransportStreamAddress(11778000u, true, 27500u, 1, CODE_RATE_5_6, MODULATION_8PSK,
                                                                  static_cast<ZAZ_Network>(34)));

    // Cable: frequency, symbol rate, modulation; bandwidth does not.
    TransportStreamAddress c(346000u, 6900u, 8000u, MODULATION_QAM64);
    EXPECT_TRUE(c == TransportStreamAddress(346000u, 6900u, 7000u, MODULATION_QAM64));
    EXPECT_FALSE(c == TransportStreamAddress(346000u, 6875u, 8000u, MODULATION_QAM64));
    EXPECT_FALSE(c == TransportStreamAddress(346000u, 6900u, 8000u, MODULATION_QAM256));
    EXPECT_FALSE(c == TransportStreamAddress(354000u, 6900u, 8000u, MODULATION_QAM64));

    // IP: address text and port.
    TransportStreamAddress ip(quolt::String("239.1.1.1"), 1234);
    EXPECT_TRUE(ip == TransportStreamAddress(quolt::String("239.1.1.1"), 1234));
    EXPECT_FALSE(ip == TransportStreamAddress(quolt::String("239.1.1.1"), 1235));
    EXPECT_FALSE(ip == TransportStreamAddress(quolt::String("239.1.1.2"), 1234));

    // A type sharing a bit but not one of the defined ones compares unequal.
    EXPECT_FALSE(terrestrial(3, 30) == terrestrial(1, 30));
    EXPECT_FALSE(terrestrial(0x81, 30) == terrestrial(1, 30));
}

TEST(TransportStreamAddress, NextChannel) {
    TransportStreamAddress a(21);
    EXPECT_EQ(22, (++a).channelNumber());
    TransportStreamAddress zero(0);
    EXPECT_EQ(0, (++zero).channelNumber());
    TransportStreamAddress none(-1);
    EXPECT_EQ(-1, (++none).channelNumber());
    TransportStreamAddress invalid(5, static_cast<ZAZ_Network>(3));
    EXPECT_EQ(5, (++invalid).channelNumber());
}

TEST(TunerTypeMappers, Constellation) {
    const unsigned pairs[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {9, 11}, {10, 12}};
    for (const auto& p : pairs) {
        EXPECT_EQ(p[1], static_cast<unsigned>(TunerTypeMappers::mapConstellationToModulation(p[0]))) << p[0];
        EXPECT_EQ(p[0], TunerTypeMappers::mapModulationToConstellation(static_cast<ModulationType>(p[1]))) << p[1];
    }
    // Modulations 3 and 4 have no porting-layer counterpart; unknown values give 0.
    EXPECT_EQ(0u, TunerTypeMappers::mapModulationToConstellation(static_cast<ModulationType>(3)));
    EXPECT_EQ(0u, TunerTypeMappers::mapModulationToConstellation(static_cast<ModulationType>(4)));
    EXPECT_EQ(0u, static_cast<unsigned>(TunerTypeMappers::mapConstellationToModulation(11)));
}

TEST(TunerTypeMappers, CodeRate) {
    for (unsigned rate : {0u, 1u, 2u, 4u, 8u, 16u, 32u, 64u, 128u, 256u, 512u, 1024u, 2048u}) {
        EXPECT_EQ(rate, static_cast<unsigned>(TunerTypeMappers::mapCodeRateToSolvane(rate)));
        EXPECT_EQ(rate, TunerTypeMappers::mapCodeRateToZAZ(static_cast<CodeRate>(rate)));
    }
    EXPECT_EQ(0u, static_cast<unsigned>(TunerTypeMappers::mapCodeRateToSolvane(3)));
    EXPECT_EQ(0u, TunerTypeMappers::mapCodeRateToZAZ(static_cast<CodeRate>(4096)));
}

TEST(TunerTypeMappers, Network) {
    struct Case {
        unsigned zaz, solvane;
    } toSolvane[] = {{0, 0}, {17, 17}, {34, 34}, {1, 17}, {2, 34}, {4, 4}, {8, 8}, {16, 16}, {32, 32}, {64, 64}, {3, 0}, {128, 0}};
    for (const Case& c : toSolvane) EXPECT_EQ(c.solvane, static_cast<unsigned>(TunerTypeMappers::mapNetworkToSolvane(c.zaz))) << c.zaz;
    struct Case2 {
        unsigned solvane, zaz;
    } toZaz[] = {{0, 0}, {17, 17}, {34, 34}, {1, 0}, {2, 0}, {4, 4}, {8, 8}, {16, 16}, {32, 32}, {64, 64}, {128, 0}};
    for (const Case2& c : toZaz) EXPECT_EQ(c.zaz, TunerTypeMappers::mapNetworkToZAZ(static_cast<NetworkType>(c.solvane))) << c.solvane;
}

}  // namespace
