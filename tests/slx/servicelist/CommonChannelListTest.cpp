// The channel list: handles for addresses, what counts as the same multiplex per delivery system,
// when a re-added channel changes the list, and addresses built back from the entries.
#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonChannelList.h"

#include <gtest/gtest.h>

namespace commonchannellisttest {

namespace {

TransportStreamAddress cable(unsigned frequency, unsigned symbolRate = 6900, unsigned bandwidth = 8000) {
    return TransportStreamAddress(frequency, symbolRate, bandwidth, MODULATION_QAM64);
}

// The type is a plain number cast to the enumeration, so that a row can store one delivery system
// and offer another with the remaining parameters alike.
TransportStreamAddress satellite(unsigned type, unsigned frequency, bool horizontal, int lnb = 1, unsigned symbolRate = 27500) {
    return TransportStreamAddress(frequency, horizontal, symbolRate, lnb, CODE_RATE_3_4, MODULATION_8PSK, static_cast<ZAZ_Network>(type));
}

// A PLP id runs from 0 to 255, so the default of 256 cannot equal a real one.
TransportStreamAddress terrestrial(unsigned type, int channel, unsigned plp = 256) {
    TransportStreamAddress a(channel, static_cast<ZAZ_Network>(type));
    a.setPlpId(plp);
    return a;
}

// The handle the list gives an address after one stored channel, and whether it is the stored one.
struct MatchCase {
    const char* what;
    TransportStreamAddress stored;
    TransportStreamAddress offered;
    bool same;
};

// The rows give the tolerances. Cable matches at 250 away but not at 300, whatever the symbol
// rate. Satellite matches up to and including 2000 away, so 11776000 joins 11778000 while
// 11780001, at 2001, does not; polarisation and LNB must agree too. Terrestrial addresses need the
// same type, channel and PLP, analogue ones the same channel under either system, and IP ones the
// same port as well.
TEST(CommonChannelList, SameMultiplexPerDeliverySystem) {
    const MatchCase cases[] = {
        {"cable 200 away", cable(346000), cable(346200), true},
        {"cable 200 below", cable(346000), cable(345800), true},
        {"cable 250 away", cable(346000), cable(346250), true},
        {"cable 300 away", cable(346000), cable(346300), false},
        {"cable other symbol rate", cable(346000), cable(346000, 6875), true},
        {"S joins S2 1500 away", satellite(32, 11778000, true), satellite(2, 11779500, true), true},
        {"S joins S2 2000 away", satellite(32, 11778000, true), satellite(2, 11776000, true), true},
        {"S beyond 2000", satellite(32, 11778000, true), satellite(2, 11780001, true), false},
        {"S other polarisation", satellite(32, 11778000, true), satellite(2, 11779500, false), false},
        {"S other LNB", satellite(32, 11778000, true, 1), satellite(2, 11779500, true, 2), false},
        {"S2 against S2", satellite(32, 11778000, true), satellite(32, 11778000, true), true},
        {"T against T2", terrestrial(16, 30), terrestrial(1, 30), false},
        {"T2 against T", terrestrial(1, 30), terrestrial(16, 30), false},
        {"T against terrestrial", terrestrial(17, 30), terrestrial(1, 30), false},
        {"T2 other PLP", terrestrial(16, 30, 1), terrestrial(16, 30, 2), false},
        {"T2 same PLP", terrestrial(16, 30, 1), terrestrial(16, 30, 1), true},
        {"T other channel", terrestrial(1, 30), terrestrial(1, 31), false},
        {"analogue", TransportStreamAddress(5, ANALOG_TV_SYSTEM_DEFAULT), TransportStreamAddress(5, ANALOG_TV_SYSTEM_1), true},
        {"analogue other", TransportStreamAddress(5, ANALOG_TV_SYSTEM_DEFAULT), TransportStreamAddress(6, ANALOG_TV_SYSTEM_DEFAULT), false},
        {"IP", TransportStreamAddress(quolt::String("10.0.0.1"), 80), TransportStreamAddress(quolt::String("10.0.0.1"), 80), true},
        {"IP other port", TransportStreamAddress(quolt::String("10.0.0.1"), 80), TransportStreamAddress(quolt::String("10.0.0.1"), 81), false},
        {"cable against satellite", cable(11778000), satellite(34, 11778000, true), false},
    };
    for (const MatchCase& c : cases) {
        // A fresh list for each row, so that no multiplex of an earlier row can be matched.
        CommonChannelList list;
        int stored = -1;
        // Generating a handle stores nothing; the address is known to the list only after
        // addChannel.
        list.generateChannelHandle(c.stored, stored);
        ASSERT_TRUE(list.addChannel(stored, c.stored));
        int handle = -1;
        // The comparison takes handle by reference and runs after the call has filled it in, so
        // this checks that the return value and the output agree.
        EXPECT_EQ(handle, list.generateChannelHandle(c.offered, handle)) << c.what;
        EXPECT_EQ(c.same, handle == stored) << c.what;
        int found = -1;
        // The lookup must draw the same line as the handle generation, or an address could be
        // given a stored handle and still not be found.
        EXPECT_EQ(c.same, list.lookupChannel(c.offered, found)) << c.what;
        if (c.same) {
            EXPECT_EQ(stored, found) << c.what;
        }
    }
}

TEST(CommonChannelList, HandlesAreGivenOutInTurn) {
    CommonChannelList list;
    int h = 0;
    EXPECT_EQ(4096, list.generateChannelHandle(cable(300000), h));
    EXPECT_EQ(4096, h);
    // Not added, yet the next address gets the next handle.
    EXPECT_EQ(4097, list.generateChannelHandle(cable(310000), h));
    list.addChannel(4097, cable(310000));
    // 310100 lies 100 from the stored 310000 and so gets 4097 back without using up a new handle;
    // the next unknown address still gets 4098.
    EXPECT_EQ(4097, list.generateChannelHandle(cable(310100), h));
    EXPECT_EQ(4098, list.generateChannelHandle(cable(320000), h));
    // Handle 4096 was given out for 300000, but the address was never added, so it is not found.
    EXPECT_FALSE(list.lookupChannel(cable(300000), h));
}

TEST(CommonChannelList, ValidHandles) {
    CommonChannelList list;
    // The list is empty here: validity is a matter of the range 4096 to 32767, both ends included,
    // and says nothing about a stored channel.
    EXPECT_FALSE(list.validHandle(4095));
    EXPECT_TRUE(list.validHandle(4096));
    EXPECT_TRUE(list.validHandle(32767));
    EXPECT_FALSE(list.validHandle(32768));
    EXPECT_FALSE(list.validHandle(-1));
    EXPECT_EQ(0x80000004u, list.versionOfChannelList());
}

TEST(CommonChannelList, InvalidAddressAddsNothing) {
    CommonChannelList list;
    // True is returned although nothing is stored, so a caller cannot tell from the result; the
    // size and the changed flag below show it.
    EXPECT_TRUE(list.addChannel(4096, TransportStreamAddress()));
    EXPECT_TRUE(list.addChannel(4097, TransportStreamAddress(-1)));
    EXPECT_TRUE(list.addChannel(4098, TransportStreamAddress(quolt::String(), 80)));
    EXPECT_EQ(0, list.size());
    EXPECT_FALSE(list.changed());
    int h = -1;
    EXPECT_FALSE(list.lookupChannel(TransportStreamAddress(), h));
}

TEST(CommonChannelList, ReAddingOnlyChangesWhatTheTraitsCompare) {
    CommonChannelList list;
    list.addChannel(4096, cable(346000, 6900, 8000));
    EXPECT_TRUE(list.changed());
    list.clearChanged();

    // A new bandwidth is not a different multiplex: the entry and the flag stay.
    list.addChannel(4096, cable(346000, 6900, 7000));
    EXPECT_FALSE(list.changed());
    TransportStreamAddress back;
    ASSERT_TRUE(list.lookupChannel(4096, back));
    // Still 8000: the stored entry was left whole and the 7000 offered was dropped.
    EXPECT_EQ(8000u, back.getBandwidth());

    // A new symbol rate replaces the entry and sets the flag.
    list.addChannel(4096, cable(346000, 6875, 7000));
    EXPECT_TRUE(list.changed());
    ASSERT_TRUE(list.lookupChannel(4096, back));
    EXPECT_EQ(6875u, back.getSymbolRate());
    EXPECT_EQ(7000u, back.getBandwidth());
    EXPECT_EQ(1, list.size());

    // Another delivery system under the same handle replaces it, traits included.
    list.clearChanged();
    list.addChannel(4096, terrestrial(16, 30, 1));
    EXPECT_TRUE(list.changed());
    ASSERT_TRUE(list.lookupChannel(4096, back));
    EXPECT_EQ(NETWORK_DVB_T2, back.getNetworkType());
    EXPECT_EQ(1, list.size());

    // clear removes the entries but leaves the flag.
    list.clearChanged();
    // The flag is cleared just before, so that a clear which set it would show.
    list.clear();
    EXPECT_EQ(0, list.size());
    EXPECT_FALSE(list.changed());
}

TEST(CommonChannelList, AddressesBuiltBackFromEntries) {
    TransportStreamAddress t2 = terrestrial(16, 30, 3);
    t2.setHierarchy(true);
    t2.setLowPriority(true);
    const TransportStreamAddress addresses[] = {
        t2,
        cable(346000, 6900, 8000),
        satellite(34, 11778000, false, 2, 22000),
        TransportStreamAddress(7, ANALOG_TV_SYSTEM_DEFAULT),
        TransportStreamAddress(quolt::String("239.0.0.1"), 5000),
    };
    CommonChannelList list;
    int handle = 4096;
    // Handles follow the order of the array, from 4096 for the T2 address to 4100 for the IP one,
    // which makes 4098 the satellite address read again below.
    for (const TransportStreamAddress& a : addresses) list.addChannel(handle++, a);
    handle = 4096;
    for (const TransportStreamAddress& a : addresses) {
        TransportStreamAddress back;
        ASSERT_TRUE(list.lookupChannel(handle, back)) << handle;
        EXPECT_TRUE(back == a) << handle;
        EXPECT_EQ(a.getNetworkType(), back.getNetworkType()) << handle;
        ++handle;
    }
    TransportStreamAddress sat;
    list.lookupChannel(4098, sat);
    EXPECT_EQ(CODE_RATE_3_4, sat.getCodeRate());
    EXPECT_EQ(MODULATION_8PSK, sat.getModulationType());
    TransportStreamAddress nothing;
    EXPECT_FALSE(list.lookupChannel(5000, nothing));
}

}  // namespace

}  // namespace commonchannellisttest
