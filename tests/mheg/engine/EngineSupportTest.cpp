// GetEngineSupport's answer to every feature form under profile 0 and under profile 6 (each as a
// profile object), the engine's identifiers and the WhoAmI string, the identification-screen
// detector's sequences, and the text-to-integer rule of the variables.
#include "ivra/diru/AnyDiruSetTop.h"
#include "mheg/engine/EngineIdentity.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/UK106T2MHEGProfile.h"
#include "mheg/engine/Variables.h"
#include "mheg/host/MhegAutoBootPublisher.h"
#include "tests/ivra/diru/RecordingDiruSetTop.h"
#include "tests/mheg/engine/NullDsmcc.h"
#include "utilities/AnyCommandThread.h"

#include <gtest/gtest.h>

#include <string>

namespace enginesupporttest {

// Checks the engine's support functions by calling them directly, with no engine running. The
// feature questions go through getEngineSupport, whose answer depends on the profile last given to
// MHEGProfileManager, so a test sets a profile before it asks. That profile is shared state that
// outlasts a test, and the fixture resets it. The key detector likewise keeps its state between
// calls, while the text and number rules at the end need no fixture.
class NoCommands : public AnyCommandThread {
public:
    // Frees the command without running it; false tells the caller that it was not queued.
    bool enqueueCommand(AnyCommand* command) override {
        delete command;
        return false;
    }
};

// The getter sets the pointer and returns the length, so the copy goes by that length and does not
// count on a terminating zero.
std::string identifier(int (*get)(const unsigned char*&)) {
    const unsigned char* bytes = nullptr;
    int length = get(bytes);
    return std::string(reinterpret_cast<const char*>(bytes), size_t(length));
}

// getEngineSupport is given a writable, zero-terminated buffer. The copy keeps the table's own
// string intact for the second profile's round and for the failure message.
bool ask(const std::string& feature) {
    std::string copy = feature;
    return getEngineSupport(&copy[0]);
}

// Member order matters: the two profiles are constructed with references to dsmcc, publisher and
// commands, so those are declared first and destroyed last.
class EngineSupport : public ::testing::Test {
protected:
    // The profiles are members of the fixture and die with it just after this. Without the reset
    // the manager would keep a pointer to a destroyed profile into the next test.
    void TearDown() override { MHEGProfileManager::setProfile(nullptr); }
    NullDsmcc dsmcc;
    MhegAutoBootPublisher publisher;
    NoCommands commands;
    UKMHEGProfile uk{dsmcc, nullptr};
    UK106T2MHEGProfile hd{dsmcc, nullptr, publisher, commands};
    diruhostfake::RecordingDiruSetTop setTop;
};

TEST_F(EngineSupport, EveryFeatureFormUnderProfilesZeroAndSix) {
    diruhostfake::InstalledSetTop installed(setTop);
    setTop.browserAnswer = 1;
    // Read at run time because two of the UEP rows below are built from them, and both end in the
    // version digits.
    const std::string mheg = identifier(getMHEGIdentifier), dsm = identifier(getDSMCCIdentifier);
    struct Case {
        std::string feature;
        // The expected answers with uk set and with hd set: "VSc(10,960,576)" is refused by the
        // first and accepted by the second.
        bool profile0, profile6;
    } cases[] = {
        {"ACo", false, false}, {"AncillaryConnections", false, false}, {"ASt", true, true}, {"ApplicationStacking", true, true},
        {"Clo", true, true}, {"Cloning", true, true}, {"Cloning(1)", false, false}, {"DebugPackageSupport", true, true},
        {"DPS", true, true}, {"FMC", false, false}, {"FreeMovingCursor", false, false},
        // Non-linear playback keys need the streaming extension and the host's keys.
        {"NLK", false, true}, {"NonLinearPlaybackKeys(1)", false, false},
        {"ApE(http://example/)", true, true}, {"ApplicationLaunchExtension()", false, false},
        {"CTV(0)", true, true}, {"ConnectedTVExtension(1)", false, false},
        // Recognised only where the profile has the font class.
        {"DLF(10)", false, true}, {"DownloadableFont(10)", false, true}, {"DownloadableFont(11)", false, false},
        {"HDE(0)", false, true}, {"HDExtension(1)", false, true}, {"HDG(1)", false, true}, {"HDGraphics(2)", false, false},
        {"BFo(2)", true, true}, {"BitmapFormat(4)", true, true}, {"BFo(5)", false, false}, {"BitmapFormat(6)", false, true},
        {"BFo(7)", false, true}, {"BFo(8)", false, false}, {"BFo(x)", false, false},
        {"PVR(1)", false, false}, {"PVR(2)", false, false},
        {"UEP(2)", true, true}, {"UniversalEngineProfile(2)", true, true}, {"UEP(1285)", true, true}, {"UEP(3)", false, false},
        {"UEP(UEPDTG106)", true, true}, {"UEP(" + mheg + ")", true, true}, {"UniversalEngine(" + dsm + ")", true, true},
        {"UEP(MHGZQT99)", false, false},
        {"MAS(0)", true, true}, {"MultipleAudioStreams(2)", false, false}, {"MVS(1)", true, true},
        {"MultipleVideoStreams(3)", false, false},
        {"OvV(x)", true, true}, {"OverlappingVisibles(1)", true, true},
        {"SceneAspectRatio(16,9)", true, true}, {"SAR(4,3)", true, true}, {"SceneAspectRatio(16,10)", false, false},
        // Too few commas: false, nothing read past the text.
        {"SAR(16)", false, false}, {"SCS(720)", false, false}, {"VSc(10,720)", false, false},
        {"SceneCoordinateSystem(720,576)", true, true}, {"SCS(1280,720)", false, false},
        {"VideoScaling(10,1440,1152)", true, true}, {"VSc(10,960,576)", false, true}, {"VSc(10,720,480)", false, false},
        {"VSc(15,720,576)", false, true}, {"VSc(11,720,576)", false, false},
        {"BSc(2,720,576)", true, true}, {"BitmapScaling(7,720,576)", false, true}, {"BSc(5,720,576)", false, false},
        {"BSc(3,720,576)", false, false},
        {"VDO(10,0)", true, true}, {"VideoDecodeOffset(10,1)", true, true}, {"VDO(10,2)", false, false},
        {"VDO(15,0)", false, true}, {"BDO(2,1)", true, true}, {"BitmapDecodeOffset(7,0)", false, true},
        {"ICP(0)", false, true}, {"ICProfile(1)", false, true}, {"ICP(4)", false, true}, {"ICP(5)", false, true},
        {"ICProfile(6)", false, false}, {"IPS(1)", false, false}, {"IPStreamingProfile(0)", false, false},
        {"Unknown", false, false}, {"Unknown(1)", false, false},
    };
    for (int profile : {0, 6}) {
        // The cast gives the conditional a common pointer type, to which &hd then converts.
        MHEGProfileManager::setProfile(profile == 0 ? static_cast<AnyMHEGProfile*>(&uk) : &hd);
        for (const Case& c : cases) EXPECT_EQ(profile == 0 ? c.profile0 : c.profile6, ask(c.feature)) << c.feature << " profile " << profile;
    }
}

TEST_F(EngineSupport, IdentifiersAndTheWhoAmIString) {
    MHEGProfileManager::setProfile(&uk);
    const std::string mheg = identifier(getMHEGIdentifier), dsm = identifier(getDSMCCIdentifier);
    // The digits come from the engine, so a change of version needs no edit here.
    EXPECT_EQ(std::string("MHGZQT") + getVersionDigits(), mheg);
    EXPECT_EQ(std::string("DSMZQT") + getVersionDigits(), dsm);
    EXPECT_STREQ("UEPDTG106", getUniversalEngineProfile(0));
    unsigned char* who = nullptr;
    unsigned length = whoAmI(who);
    ASSERT_NE(nullptr, who);
    // Copied by length before the array is freed; whoAmI leaves the buffer to its caller, who
    // releases it with delete[].
    std::string text(reinterpret_cast<const char*>(who), length);
    delete[] who;
    // The receiver's identifiers first, then the engine's two.
    EXPECT_NE(std::string::npos, text.find(mheg + " " + dsm)) << text;
    EXPECT_EQ(std::string::npos, text.find("UEPDTG106")) << "profiles 0 and 6 leave the universal profile out: " << text;
}

TEST_F(EngineSupport, TheIdentificationScreenFollowsEitherHiddenSequence) {
    // UserInput codes: 1 up, 2 down, 3 left, 4 right, 5 the digit 0, 13 the digit 8, 15 select, 16 cancel.
    struct Case {
        std::vector<unsigned char> keys;
        // 0 while no sequence is complete, 1 once one is, 2 when the digit 0 follows directly.
        // Another key after a complete sequence, such as the 6 in the sixth row, takes it back to
        // 0. In the last row the false start 1, 2 does not spoil the full sequence after it.
        int shown;
    } cases[] = {
        {{1, 1, 2, 2, 3, 4}, 1},
        {{1, 1, 2, 2, 3, 4, 5}, 2},
        {{15, 16, 15, 16, 13, 13}, 1},
        {{15, 16, 15, 16, 13, 13, 5}, 2},
        {{1, 1, 2, 2, 3}, 0},
        {{1, 1, 2, 2, 3, 4, 6}, 0},
        {{1, 2, 1, 1, 2, 2, 3, 4}, 1},
    };
    // The detector carries its keys from one case to the next, so each case has to begin by
    // emptying it.
    for (const Case& c : cases) {
        vdetect(9);  // no sequence starts with it: the buffer is empty
        for (unsigned char key : c.keys) vdetect(key);
        EXPECT_EQ(c.shown, identificationScreenShown()) << c.keys.size() << " keys";
    }
    // The last case leaves the screen at 1, so this call comes while one is shown.
    vremove();
    EXPECT_NE(std::string::npos, identificationScreenText().find("\r\rPress 0 for MHEG-5 \"WhoAmI\" response..."));
    // Position 0 means that the text must begin with this; the check above accepts its prompt
    // anywhere.
    EXPECT_EQ(0u, whoAmIScreenText().find("WhoAmI response:\r\r\""));
}

// An optional minus and then at least one digit are needed, and reading stops at the first other
// character: "-12abc" gives -12, while "-" alone fails. A plus sign or a leading space is refused.
// Too large a number wraps at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
TEST(VariableRules, TheTextToIntegerRule) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"-12abc", true, -12}, {"42", true, 42}, {"0", true, 0}, {"-", false, 0}, {"abc", false, 0},
        {"+5", false, 0}, {" 5", false, 0}, {"", false, 0}, {"-x", false, 0}, {"4294967297", true, 1},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(c.ok, OctetStringToInteger(value, c.text, unsigned(std::strlen(c.text)))) << c.text;
        // The value is compared only on success; the 0 in the refused rows is not checked.
        if (c.ok) EXPECT_EQ(c.value, value) << c.text;
    }
    // Null comes back as null. In the text below only the capitals change; the colon, slashes and
    // underscore stay.
    EXPECT_EQ(nullptr, mhegStrlwr(nullptr));
    char text[] = "DSM://A_b";
    EXPECT_STREQ("dsm://a_b", mhegStrlwr(text));
    EXPECT_EQ(-1, mheg::dsmccCacheMode(-1));
    EXPECT_EQ(0, mheg::dsmccCacheMode(0));
    // 127 and 128 lie on either side of the step from mode 1 to mode 2, while -1 and 0 each come
    // back unchanged.
    EXPECT_EQ(1, mheg::dsmccCacheMode(127));
    EXPECT_EQ(2, mheg::dsmccCacheMode(128));
}

}  // namespace enginesupporttest
