// The tuner manager: the configuration the hardware profile names, the fall-backs, handles, the
// SAT>IP server tuner and the tune trace line.
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The banner's frame is compared character for character, so this length must equal the width the
// manager prints.
const std::string kStars(56, '*');

// Members are destroyed in reverse order of declaration: the profiles go first, then the tuner
// layer is reset, and the temporary root goes last. Each test therefore starts and ends with no
// configuration chosen, and a new member has to be placed with that order in mind.
class TunerManagerTest : public ::testing::Test {
protected:
    // Runs after m_reset is constructed. Its reset of the broadcast would otherwise come after
    // this setting, so the delay cannot be set from an earlier member.
    void SetUp() override { SimulatedBroadcast::instance().setLockDelayMs(0); }

    // Calls ZAZ_TunerInit for a tuner index and returns what it printed.
    std::string init(uint32_t index, bool* result) {
        // The network type stays terrestrial even for cable and satellite configurations, so what
        // these tests see chosen comes from the profile's name and not from the id.
        ZAZ_TunerId id = {0, ZAZ_NETWORK_TERRESTRIAL, index};
        // GoogleTest allows one stdout capture at a time, so a caller must not have a capture open
        // when it calls this helper.
        testing::internal::CaptureStdout();
        *result = ZAZ_TunerInit(&id);
        return testing::internal::GetCapturedStdout();
    }

    // The slots of the table in use that hold a function.
    static std::set<int> filledSlots() {
        std::set<int> filled;
        const TunerHandles* table = zaz_tuner_handles();
        // With no table in use the result is the empty set, the same as for a table with nothing
        // filled.
        if (table == nullptr) return filled;
        // Reads the struct as an array of ZAZ_TUNER_SLOTS pointers. This holds only while
        // TunerHandles consists of pointer-sized members alone. The slot numbers expected below
        // are positions in that struct, so moving a member changes them.
        void* const* slots = reinterpret_cast<void* const*>(table);
        for (int slot = 0; slot < ZAZ_TUNER_SLOTS; ++slot) {
            if (slots[slot] != nullptr) filled.insert(slot);
        }
        return filled;
    }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
};

TEST_F(TunerManagerTest, ThePcProfileChoosesTheDvbT2FrontEndByName) {
    ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
    bool ready = false;
    std::string out = init(0, &ready);
    EXPECT_TRUE(ready);
    EXPECT_NE(std::string::npos, out.find("\n\n" + kStars + "\nConfigured tuner: DVBT2_SonyMaxlinear\n" + kStars + "\n")) << out;
    EXPECT_STREQ("DVBT2_SonyMaxlinear", zaz_tuner_configuration());
    // A set comparison checks the gaps too: a function appearing in slot 2, 11, 12, 15 or 19 fails
    // the test just as a missing one does.
    EXPECT_EQ((std::set<int>{0, 1, 3, 7, 10, 13, 14, 16, 17, 18, 20, 21, 22, 23}), filledSlots());
    EXPECT_EQ(2, ZAZ_GetNumberOfTuners());

    // The second tuner's init keeps the configuration and prints no banner.
    out = init(1, &ready);
    EXPECT_TRUE(ready);
    EXPECT_EQ(std::string::npos, out.find("Configured tuner")) << out;
}

TEST_F(TunerManagerTest, EachTerrestrialAndCableConfigurationFillsItsFrontEndsSlots) {
    const std::set<int> terrestrial = {0, 1, 3, 7, 10, 13, 14, 16, 17, 18, 20, 21, 22, 23};
    const struct {
        const char* name;
        std::set<int> slots;
        uint32_t tuners;
    } cases[] = {
        {"DVBT2_SonyEntropic", terrestrial, 2},
        {"DVBT_RenesasMaxlinear", terrestrial, 1},
        {"DVBC_BcmInternal", {0, 1, 3, 7, 10, 13, 14, 16, 17, 18}, 4},
        {"DVBT2_bcm3461", terrestrial, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager drops the previous case's choice before that case's profile is cleared, so
        // the init below has to read the new profile.
        zaz_tuner_manager_reset_for_test();
        m_profiles.clear();
        ASSERT_TRUE(m_profiles.attach(hardwareProfileNaming(c.name, c.tuners)));
        bool ready = false;
        std::string out = init(0, &ready);
        EXPECT_NE(std::string::npos, out.find("Configured tuner: " + std::string(c.name) + "\n")) << out;
        EXPECT_STREQ(c.name, zaz_tuner_configuration());
        EXPECT_EQ(c.slots, filledSlots());
        // The count comes from the profile's NumberOfTuners and not from the inits made: the cable
        // case reports 4 although only tuner 0 was initialised.
        EXPECT_EQ(int(c.tuners), ZAZ_GetNumberOfTuners());
    }
}

TEST_F(TunerManagerTest, EachSatelliteAndHybridConfigurationFillsItsFrontEndsSlots) {
    // This is the union of the internal satellite set (0 to 3 without a gap, 7, 10 to 20) and the
    // terrestrial set, which adds 21, 22 and 23.
    const std::set<int> hybrid = {0, 1, 2, 3, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    const struct {
        const char* name;
        std::set<int> slots;
    } cases[] = {
        {"DVBS2_Montage", {0, 1, 2, 3, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 23}},
        {"DVBS2_BcmInternal", {0, 1, 2, 3, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"Hybrid_BcmInternalS2_RenesasT", hybrid},
        {"Hybrid_BcmInternalS2_Sony2837TC", hybrid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zaz_tuner_manager_reset_for_test();
        m_profiles.clear();
        ASSERT_TRUE(m_profiles.attach(hardwareProfileNaming(c.name, 2)));
        bool ready = false;
        std::string out = init(0, &ready);
        EXPECT_NE(std::string::npos, out.find("Configured tuner: " + std::string(c.name) + "\n")) << out;
        EXPECT_STREQ(c.name, zaz_tuner_configuration());
        EXPECT_EQ(c.slots, filledSlots());
    }

    // The Montage front end has no PLP slots: the PLP operations fail.
    zaz_tuner_manager_reset_for_test();
    m_profiles.clear();
    ASSERT_TRUE(m_profiles.attach(hardwareProfileNaming("DVBS2_Montage")));
    bool ready = false;
    init(0, &ready);
    // The address of a plain int is a non-null handle that no front end issued, so these calls
    // have to fail without treating it as a tuner context.
    int fake = 0;
    // A non-zero start value shows that the failed query leaves the caller's count as it was.
    uint16_t count = 7;
    EXPECT_FALSE(ZAZ_GetNumPLPs(&fake, &count));
    EXPECT_EQ(7u, count);
    uint8_t ids[4] = {};
    EXPECT_EQ(0, ZAZ_GetPLPIds(&fake, ids, 4, 0));
}

TEST_F(TunerManagerTest, AnUnknownNameFallsBackToTheInternalSatelliteFrontEnd) {
    const std::set<int> internalSatellite = {0, 1, 2, 3, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (const char* name : {"DVBX_Nowhere", ""}) {
        SCOPED_TRACE(name);
        zaz_tuner_manager_reset_for_test();
        m_profiles.clear();
        // The case without a name attaches no profile at all, so it exercises a missing profile
        // rather than an unknown name in one.
        if (*name != '\0') {
            ASSERT_TRUE(m_profiles.attach(hardwareProfileNaming(name)));
        }
        bool ready = false;
        std::string out = init(0, &ready);
        // The banner repeats the name that was asked for, while zaz_tuner_configuration() gives
        // the one chosen: DVBX_Nowhere is printed and DVBS2_BcmInternal is in use.
        EXPECT_NE(std::string::npos, out.find("Configured tuner: " + std::string(name) + "\n")) << out;
        EXPECT_STREQ("DVBS2_BcmInternal", zaz_tuner_configuration());
        EXPECT_EQ(internalSatellite, filledSlots());
        // The PC board has no satellite demodulator on the chip: the front end says so, and its init
        // succeeds all the same.
        EXPECT_NE(std::string::npos, out.find("tuner 0 not available")) << out;
        EXPECT_TRUE(ready);
    }

    // A tune on a tuner without a demodulator reports no lock, with its trace line.
    TunerOpenParams open = openRequest(0);
    ZAZ_TunerHandle handle = ZAZ_TunerOpen(&open);
    ASSERT_NE(nullptr, handle);
    ZAZ_TuneToParams params = tuneRequest(474000, 3, 1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ZAZ_TuneTo(handle, &params));
    std::string out = testing::internal::GetCapturedStdout();
    // The trace shows 474000 kHz as 474 MHz. Polarisation, symbol rate and constellation were left
    // zero by tuneRequest, and zero prints as Hor, 0 and 8psk.
    EXPECT_NE(std::string::npos, out.find("897: ZAZ_TuneTo_Local(): Freq:[474 / Hor / 0(0) / 8psk : S (0)] : NOT LOCKED\n")) << out;
    uint16_t count = 7;
    EXPECT_FALSE(ZAZ_GetNumPLPs(handle, &count));
    // With a configuration in use, a failed query clears both values. The uninitialised manager of
    // the SAT>IP test leaves them alone instead.
    ZAZ_SignalParams signal = {55, 66};
    EXPECT_FALSE(ZAZ_GetSignalInfo(handle, &signal, &params));
    EXPECT_EQ(0u, signal.quality);
    EXPECT_EQ(0u, signal.strength);
}

TEST_F(TunerManagerTest, SatIpLeavesTheManagerUninitialised) {
    ASSERT_TRUE(m_profiles.attach(hardwareProfileNaming("SAT>IP")));
    // Starts true so that the false expected below can only have been written by the init.
    bool ready = true;
    std::string out = init(0, &ready);
    EXPECT_FALSE(ready);
    EXPECT_NE(std::string::npos, out.find("Configured tuner: SAT>IP\n"));
    EXPECT_EQ(nullptr, zaz_tuner_configuration());

    TunerOpenParams open = openRequest(0);
    EXPECT_EQ(nullptr, ZAZ_TunerOpen(&open));
    int fake = 0;
    ZAZ_SignalParams signal = {55, 66};
    ZAZ_TuneToParams params = {};
    EXPECT_FALSE(ZAZ_GetSignalInfo(&fake, &signal, &params));
    EXPECT_EQ(55u, signal.quality);  // untouched
    EXPECT_FALSE(ZAZ_SetAntennaVoltage(0));
    EXPECT_FALSE(ZAZ_MaintainLock(&fake));

    // Still uninitialised: the next init chooses again and prints the banner again.
    out = init(0, &ready);
    EXPECT_NE(std::string::npos, out.find("Configured tuner: SAT>IP\n"));
}

TEST_F(TunerManagerTest, HandlesAreRecordedPerIndexAndKeptThroughClose) {
    ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
    bool ready = false;
    init(0, &ready);
    ASSERT_TRUE(ready);

    TunerOpenParams tooHigh = openRequest(4);
    EXPECT_EQ(nullptr, ZAZ_TunerOpen(&tooHigh));
    EXPECT_EQ(nullptr, ZAZ_TunerOpen(nullptr));
    // An index never opened and one above the refused index 4 both look up as null.
    EXPECT_EQ(nullptr, zaz_get_tuner_handle(2));
    EXPECT_EQ(nullptr, zaz_get_tuner_handle(7));

    TunerOpenParams open = openRequest(0);
    ZAZ_TunerHandle handle = ZAZ_TunerOpen(&open);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(handle, zaz_get_tuner_handle(0));
    EXPECT_EQ(nullptr, ZAZ_TunerOpen(&open));  // already open
    EXPECT_EQ(nullptr, zaz_get_tuner_handle(0));  // the refused open replaced the record

    // Close works from the handle itself, so the tuner can still be closed after its record was
    // overwritten with null. A caller that relied on the lookup alone would have lost it.
    EXPECT_TRUE(ZAZ_TunerClose(handle));
    ZAZ_TunerHandle reopened = ZAZ_TunerOpen(&open);
    // Reopening an index yields the same pointer, so an old copy of a handle cannot be told from
    // the new one by comparing them.
    EXPECT_EQ(handle, reopened);
    EXPECT_TRUE(ZAZ_TunerClose(reopened));
    // A non-null lookup therefore does not prove that the tuner is open.
    EXPECT_EQ(reopened, zaz_get_tuner_handle(0));  // kept through close

    EXPECT_FALSE(ZAZ_TuneTo(nullptr, nullptr));
    EXPECT_FALSE(ZAZ_TunerReset(0, ZAZ_NETWORK_TERRESTRIAL, 0));  // the front end's reset reports 0
    EXPECT_TRUE(ZAZ_SetAntennaVoltage(0));
    EXPECT_EQ(0, ZAZ_StartStreaming(1, 2, 3, 4));
    EXPECT_EQ(0, ZAZ_StopStreaming(1, 2, 3, 4));
    EXPECT_EQ(0, ZAZ_ClearPids(1, 2, 3, 4));
    EXPECT_FALSE(ZAZ_SetPids(1, 2, 3, 4));
    EXPECT_EQ(0, ZAZ_GetTuningParams(nullptr, 0, 0, 0));

    ZAZ_TunerCapabilities caps;
    // With every byte preset to 0xAA, a word the call failed to write could not pass as zero.
    memset(&caps, 0xAA, sizeof caps);
    // The capabilities are answered although this handle has just been closed.
    EXPECT_TRUE(ZAZ_GetTunerCapabilities(reopened, &caps, 0, 0));
    EXPECT_EQ(0u, caps.word[0]);
    EXPECT_EQ(2u, caps.word[1]);
    EXPECT_EQ(0x15u, caps.word[2]);
    for (int i = 3; i < 11; ++i) EXPECT_EQ(0u, caps.word[i]);
}

TEST_F(TunerManagerTest, TheSatIpServerTunerOnlyReportsItsLock) {
    ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
    bool ready = false;
    init(0, &ready);
    init(1, &ready);
    TunerOpenParams open = openRequest(0);
    ZAZ_TunerHandle server = ZAZ_SATIP_Server_TunerOpen(&open);
    ASSERT_NE(nullptr, server);
    EXPECT_EQ(server, zaz_get_tuner_handle(0));

    TunerOpenParams second = openRequest(1);
    // While the server handle is held, an ordinary open is refused even for another index whose
    // tuner is initialised.
    EXPECT_EQ(nullptr, ZAZ_TunerOpen(&second));

    ZAZ_TuneToParams params = tuneRequest(474000, 3, 1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ZAZ_TuneTo(server, &params));  // no tune: the lock state of a tuner never tuned
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    // Confirms at the demodulator that no acquisition was started, which the false result alone
    // would not show.
    EXPECT_TRUE(FrontendBoard::instance().demodulator(0)->takeAcquisitions().empty());

    // The cast is valid only because the PC profile selects the front end whose handles point to
    // this context type. Under another configuration it would misread memory.
    Sony2837TunerContext* context = static_cast<Sony2837TunerContext*>(server);
    // The ordinary setter leaves a server handle's type as it was at open, terrestrial from
    // openRequest. Only the server's own setter changes it.
    ZAZ_SetTunerNetworkType(server, ZAZ_NETWORK_DVBT2);
    EXPECT_EQ(ZAZ_NETWORK_TERRESTRIAL, context->tunerNetworkType);
    ZAZ_SATIP_Server_SetTunerNetworkType(server, ZAZ_NETWORK_DVBT2);
    EXPECT_EQ(ZAZ_NETWORK_DVBT2, context->tunerNetworkType);

    // A new choice of configuration forgets the server handle.
    init(0, &ready);
    EXPECT_NE(nullptr, ZAZ_TunerOpen(&second));
}

TEST_F(TunerManagerTest, EveryTunePrintsTheTraceLine) {
    ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t2.ts"), 100, 2000000, 10));
    // The only multiplex on air is at 474000 kHz, so one open tuner locks there and finds nothing
    // at 482000.
    m_root.writeHeadend("T2 474000 bandwidth=8 file=t2.ts\n");
    ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
    bool ready = false;
    init(0, &ready);
    TunerOpenParams open = openRequest(0);
    ZAZ_TunerHandle handle = ZAZ_TunerOpen(&open);

    ZAZ_TuneToParams locks = tuneRequest(474000, 3, 1);
    ZAZ_TuneToParams fails = tuneRequest(482000, 3, 1);
    // These three fields are set to non-zero values so that the second line shows the other
    // wording: Ver for Hor, qpsk for 8psk, and 27500 for the symbol rate.
    fails.satPolarisation = 1;
    fails.constellation = 1;
    fails.symbolRate = 27500;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ZAZ_TuneTo(handle, &locks));
    EXPECT_FALSE(ZAZ_TuneTo(handle, &fails));
    // One capture spans both tunes, so the comparison also fixes their order and rules out extra
    // output. LOCKED is padded with four spaces to the ten characters of NOT LOCKED.
    EXPECT_EQ("897: ZAZ_TuneTo_Local(): Freq:[474 / Hor / 0(0) / 8psk : S (0)] :     LOCKED\n"
              "897: ZAZ_TuneTo_Local(): Freq:[482 / Ver / 27500(0) / qpsk : S (0)] : NOT LOCKED\n",
              testing::internal::GetCapturedStdout());
}

}  // namespace
