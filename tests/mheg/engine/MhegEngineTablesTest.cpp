// The engine's fixed tables: the message names, the palette and its nearest colour, the key input
// registers and key functions, the profiles' feature answers and the filename resolution.
#include "mheg/engine/DefaultMHEGProfile.h"
#include "mheg/engine/KeypressProcessor.h"
#include "mheg/engine/MHEGPalette.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEventTypes.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/Program.h"
#include "mheg/engine/UK106T2MHEGProfile.h"
#include "mheg/engine/AnyMhegProviders.h"
#include "slx/dsmcc/DsmccInterface.h"
#include "tests/mheg/engine/NullDsmcc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mhegenginetablestest {

// Lookup is by the whole code once bits 16 to 19 are dropped: 0xD00F0001 reduces to 0xD0000001 and
// 0x70050004 to 0x70000004, so both share the names of the plain codes. The small numbers 1, 6,
// 13, 31 and 33 are names too, while their neighbours 0 and 34 fall through to the unexpected
// text, as do gaps inside a named group such as 0x70000001.
TEST(MhegMessageNames, EveryNamedCodeAndTheOthers) {
    struct Case {
        uint32_t code;
        const char* name;
    };
    const Case cases[] = {
        {6, "UserInput"},
        {13, "StreamEvent"},
        {31, "EngineEvent"},
        {33, "SliderValueChanged"},
        {1, "IsAvailable"},
        {0x10000001, "MSG_INPUT_RCH_KEY"},
        {0x20000000, "MSG_TIMER"},
        {0x50000028, "MSG_AV_AUDIO_SAMPLE_STOP"},
        {0x50000029, "MSG_AV_MEDIAPLAYER_STATUS"},
        {0x70000002, "MSG_APP_ABORT"},
        {0x70000003, "MSG_APP_END"},
        {0x70000004, "MSG_APP_RESUME"},
        {0x70000005, "MSG_APP_SUSPEND"},
        {0x70000006, "MSG_APP_GOT_OSD"},
        {0x70000008, "MSG_APP_UPDATE"},
        {0x7000000A, "MSG_ENTRYFIELD_CURSOR_TIMEOUT"},
        {0x7000000B, "UNEXPECTED MESSAGE TYPE"},
        {0x7000000C, "UNEXPECTED MESSAGE TYPE"},
        {0xC0000001, "MSG_DSMCC_FILE_AVAILABLE"},
        {0xC0000002, "MSG_DSMCC_AUTO_BOOT_APP"},
        {0xC0000003, "MSG_DSMCC_FILE_UNAVAILABLE"},
        {0xC0000004, "MSG_DSMCC_GOT_DATA_SERVICE"},
        {0xC0000005, "MSG_DSMCC_NET_BOOT_INFO"},
        {0xC0000006, "MSG_DSMCC_SERVICE_LEVEL_SIGNAL"},
        {0xC0000007, "MSG_DSMCC_APP_END"},
        {0xC0000008, "MSG_DSMCC_STREAM_EVENT_ARRIVED"},
        {0xC0000009, "MSG_DSMCC_STREAM_OBJECT_AVAILABLE"},
        {0xC000000A, "MSG_DSMCC_STREAM_OBJECT_UNAVAILABLE"},
        {0xD0000001, "MSG_ENGINE_QUIT"},
        {0xD0000002, "MSG_SELECT_PROFILE_PREP"},
        {0xD0000003, "MSG_SELECT_NEW_PROFILE"},
        {0xD0000004, "UNEXPECTED MESSAGE TYPE"},
        {0xE0000001, "MSG_EXECUTE_COMMAND"},
        // Bits 16 to 19 are ignored.
        {0xD00F0001, "MSG_ENGINE_QUIT"},
        {0x70050004, "MSG_APP_RESUME"},
        {0, "UNEXPECTED MESSAGE TYPE"},
        {34, "UNEXPECTED MESSAGE TYPE"},
        {0x70000001, "UNEXPECTED MESSAGE TYPE"},
    };
    // The text is compared, not the pointer, and a failure prints the code in hex so that it can
    // be found in the rows above.
    for (const Case& c : cases) EXPECT_STREQ(c.name, environmentMessageTypeToStr(c.code)) << std::hex << c.code;
}

// The palette by its rule, written out independently of the table.
std::vector<zaze::Colour> paletteByRule() {
    // The order of the insertions is the palette index, so moving a group or a loop would shift
    // the indices after it. The sizes add up as 4 greys + 135 opaque + 48 translucent + 1 = 188.
    std::vector<zaze::Colour> colours;
    // Indices 0 to 3. The constructor takes alpha first, then red, green and blue.
    for (int grey : {42, 85, 170, 212}) colours.emplace_back(255, grey, grey, grey);
    // 5 x 9 x 3 = 135 opaque colours at indices 4 to 138. With positions r, g and b in these lists
    // the index is 4 + 27r + 3g + b, so black (0, 0, 0) is 4 and white (4, 8, 2) is 4 + 108 + 24 +
    // 2 = 138.
    const int red[] = {0, 63, 127, 191, 255}, green[] = {0, 31, 63, 95, 127, 159, 191, 223, 255}, blue[] = {0, 127, 255};
    // Blue must stay the innermost loop and red the outermost, since the index formula depends on
    // blue changing fastest.
    for (int r : red)
        for (int g : green)
            for (int b : blue) colours.emplace_back(255, r, g, b);
    // 4 x 6 x 2 = 48 colours with alpha 179 at indices 139 to 186. The index is 139 + 12r + 2g +
    // b, which puts translucent black at 139 and translucent white at 186.
    const int red2[] = {0, 85, 170, 255}, green2[] = {0, 51, 102, 153, 204, 255}, blue2[] = {0, 255};
    for (int r : red2)
        for (int g : green2)
            for (int b : blue2) colours.emplace_back(179, r, g, b);
    // Index 187, the last one, is fully transparent.
    colours.emplace_back(0, 0, 0, 0);
    return colours;
}

// The same rule is checked against two views of the palette, the class's index operator and the
// raw byte table, so a change to one that misses the other fails here.
TEST(MhegPaletteTest, EntriesFollowTheRuleAndTheNamedIndices) {
    MHEGPalette palette;
    std::vector<zaze::Colour> expected = paletteByRule();
    // Must stop the test on a wrong size, as the loop below indexes this vector up to 187.
    ASSERT_EQ(188u, expected.size());
    EXPECT_EQ(188u, palette.size());
    EXPECT_FALSE(palette.isEmpty());
    EXPECT_TRUE(palette.isValidIndex(187));
    EXPECT_FALSE(palette.isValidIndex(188));
    // Four bytes an entry, in the order alpha, red, green, blue: entry 4, opaque black, is bytes
    // 16 to 19.
    const unsigned char* raw = MHEG_OsdGetPalette();
    for (unsigned i = 0; i < 188; ++i) {
        EXPECT_EQ(expected[i], palette[static_cast<unsigned char>(i)]) << i;
        EXPECT_EQ(expected[i], zaze::Colour(raw[4 * i], raw[4 * i + 1], raw[4 * i + 2], raw[4 * i + 3])) << i;
    }
    struct Named {
        unsigned char index;
        zaze::Colour colour;
    };
    // Pins the colour behind a named index rather than its number, so a constant that points at
    // the wrong entry fails even though the table itself is right.
    const Named named[] = {{MHEGPalette::white, {255, 255, 255, 255}}, {MHEGPalette::black, {255, 0, 0, 0}},
                           {MHEGPalette::blue, {255, 0, 0, 255}},      {MHEGPalette::red, {255, 255, 0, 0}},
                           {MHEGPalette::green, {255, 0, 255, 0}},     {MHEGPalette::cyan, {255, 0, 255, 255}},
                           {MHEGPalette::yellow, {255, 255, 255, 0}},  {MHEGPalette::magenta, {255, 255, 0, 255}},
                           {MHEGPalette::transparent, {0, 0, 0, 0}}};
    // The cast makes a failure print the index as a number; an unsigned char would be streamed as
    // a character.
    for (const Named& n : named) EXPECT_EQ(n.colour, palette[n.index]) << int(n.index);
}

// Runs through all 256 opaque greys, so both sides of each band edge are covered, for example 20
// giving black (index 4) and 21 giving grey 42 (index 0).
TEST(MhegPaletteTest, NearestOfEveryOpaqueGreyLevel) {
    MHEGPalette palette;
    for (int v = 0; v < 256; ++v) {
        // Besides the four pure greys at 0 to 3, three colours of the opaque cube are grey: 4
        // (level 0), 71 (level 127) and 138 (level 255). The edges are not all halfway points: 128
        // is expected at index 2, grey 170, although entry 71 is only one level away. Do not
        // rework this line from plain distance.
        unsigned char want = v < 21 ? 4 : v < 64 ? 0 : v < 106 ? 1 : v < 128 ? 71 : v < 191 ? 2 : v < 233 ? 3 : 138;
        zaze::Colour out;
        EXPECT_EQ(want, palette.nearest(zaze::Colour(255, v, v, v), &out)) << v;
        // The colour handed back is the palette's entry, not the colour asked for: for level 50 it
        // is grey 42.
        EXPECT_EQ(palette[want], out) << v;
    }
    // Ties the bare 71 used above to its colour: 4 + 27 x 2 + 3 x 4 + 1 = 71.
    EXPECT_EQ(zaze::Colour(255, 127, 127, 127), palette[71]);
}

// Alpha picks the group before the colour is matched. The rows sit on both sides of the limits: 24
// gives the transparent entry whatever the colour, 25 and 230 stay among the translucent entries,
// and 231 goes to the opaque ones.
TEST(MhegPaletteTest, NearestOfColoursAndTranslucency) {
    MHEGPalette palette;
    struct Case {
        zaze::Colour colour;
        unsigned char index;
    };
    // Indices are spelled out by the formulas of the palette rule. Colour (200, 100, 10) matches
    // 191, 95, 0 at positions 3, 3, 0, giving 4 + 81 + 9 + 0 = 94; (170, 102, 255) at alpha 230
    // has positions 2, 2, 1, giving 139 + 24 + 4 + 1 = 168.
    const Case cases[] = {
        {{255, 255, 0, 0}, MHEGPalette::red},
        {{231, 0, 0, 255}, MHEGPalette::blue},       // 231 counts as opaque
        {{255, 200, 100, 10}, 4 + 27 * 3 + 3 * 3 + 0},  // 191, 95, 0
        {{24, 255, 255, 255}, 187},
        {{0, 0, 0, 0}, 187},
        {{25, 255, 255, 255}, 186},  // searched among the translucent entries
        {{179, 0, 0, 0}, 139},
        {{230, 170, 102, 255}, 139 + 12 * 2 + 2 * 2 + 1},
    };
    // Null for the second argument is allowed when only the index is wanted.
    for (const Case& c : cases) EXPECT_EQ(c.index, palette.nearest(c.colour, nullptr)) << int(c.colour.alpha) << " " << int(c.colour.red);
}

// Asks about all keys from 0 to 33 for a register, so a key wrongly accepted fails as well as one
// wrongly refused. The check is static and needs no processor instance.
TEST(KeypressProcessorTest, InputRegistersAcceptTheirKeys) {
    struct Case {
        int inputRegister;
        std::vector<int> accepted;
    };
    // Both ends are included: range(15, 20) is six keys.
    auto range = [](int low, int high) {
        std::vector<int> keys;
        for (int k = low; k <= high; ++k) keys.push_back(k);
        return keys;
    };
    // The first list is taken by value and extended, so the shared lists such as extra stay
    // unchanged between rows.
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<int> all = range(0, 33);
    std::vector<int> extra = {21, 22, 31, 32, 33};
    // Registers differ by small gaps that are easy to lose in an edit: 6 leaves out keys 21 and
    // 22, while 7 leaves out only 21.
    const Case cases[] = {
        {3, range(15, 20)},
        {4, range(0, 20)},
        {5, range(10, 20)},
        {6, join(range(0, 20), range(23, 33))},
        {7, join(range(0, 20), range(22, 33))},
        {13, join({21}, range(15, 20))},
        {14, all},
        {24, all},
        {34, all},
        {15, join({21}, range(10, 20))},
        {25, join(extra, range(10, 20))},
        {35, join(extra, range(10, 20))},
        {2, join(extra, range(15, 20))},
        {8, join(extra, range(15, 20))},
        {36, join(extra, range(15, 20))},
    };
    for (const Case& c : cases) {
        for (int key : all) {
            // Membership is searched for, so the order in which the lists were joined does not
            // matter.
            bool want = std::find(c.accepted.begin(), c.accepted.end(), key) != c.accepted.end();
            EXPECT_EQ(want, KeypressProcessor::checkAgainstInputRegister(c.inputRegister, key)) << c.inputRegister << " key " << key;
        }
    }
}

// The instance has to exist for the key lookups, while the event check and the host's register are
// static.
TEST(KeypressProcessorTest, KeyFunctionsAndTheEnginesEventsOfKeys) {
    ASSERT_TRUE(KeypressProcessor::createInstance());
    KeypressProcessor& keys = *KeypressProcessor::getInstance();
    EXPECT_EQ(3, keys.getInputRegister());
    struct Case {
        int key, function, event;
    };
    // An event of 0 means that the key is no engine event. The event is not always the function:
    // key 16 has function 104 but event 4. Key 40 lies past the register tables and comes back as
    // its own function.
    const Case cases[] = {{0, 5, 0},     {9, 14, 0},    {10, 1, 0},    {13, 4, 0},    {14, 15, 0},  {15, 16, 16},
                          {16, 104, 4},  {17, 100, 100}, {20, 103, 103}, {21, 300, 300}, {22, 105, 0}, {23, 120, 0},
                          {26, 124, 0},  {27, 123, 0},  {28, 126, 0},  {29, 125, 0},  {30, 127, 0}, {31, 301, 0},
                          {33, 304, 0},  {40, 40, 0}};
    for (const Case& c : cases) {
        // Preset to -1, which no row expects, so an output that was not written shows up. The
        // function must be filled in even when the call returns false.
        int function = -1, event = -1;
        EXPECT_EQ(c.event != 0, keys.isKeyAnEngineEvent(c.key, function, event)) << c.key;
        EXPECT_EQ(c.function, function) << c.key;
        if (c.event != 0) EXPECT_EQ(c.event, event) << c.key;
    }
    // Not the reverse of the lookup above: 105 and 301 count as keys here although keys 22 and 31,
    // which have those functions, are not engine events.
    for (int event : {4, 16, 100, 101, 102, 103, 105, 300, 301, 302, 304}) EXPECT_TRUE(KeypressProcessor::isEngineEventAKey(event)) << event;
    for (int event : {0, 3, 5, 15, 17, 99, 104, 106, 201, 303, 305}) EXPECT_FALSE(KeypressProcessor::isEngineEventAKey(event)) << event;
    // The reference keys dangles from here on, so only static calls may follow. The host's
    // register still reads 3 without an instance.
    KeypressProcessor::freeInstance();
    EXPECT_EQ(nullptr, KeypressProcessor::getInstance());
    EXPECT_EQ(3, KeypressProcessor::hostInputRegister());
}


// Gives the HD profile a command thread that runs nothing. It owns a command as soon as it is
// passed in and deletes it even though it answers false, so the caller must not delete a refused
// command again.
class NoCommands : public AnyCommandThread {
public:
    bool enqueueCommand(AnyCommand* command) override {
        delete command;
        return false;
    }
};

// Every feature question of both profiles, in the interface's order.
TEST(MhegProfileTest, FeatureAnswersOfTheUkAndTheUkHdProfiles) {
    // These three are declared before the profiles that are handed them, because locals are
    // destroyed in reverse order and the profiles must go first.
    NullDsmcc dsmcc;
    MhegAutoBootPublisher publisher;
    NoCommands commands;
    UKMHEGProfile uk(dsmcc, nullptr);
    UK106T2MHEGProfile hd(dsmcc, nullptr, publisher, commands);
    struct Answer {
        const char* question;
        bool uk, hd;
    };
    const AnyMHEGProfile& a = uk;
    const AnyMHEGProfile& b = hd;
    // The questions are asked while this array is being built. A row is matched to its expected
    // pair by position alone, so a new question needs its pair at the same place in the table
    // below.
    const Answer answers[] = {
        {"register 3", a.isInputRegisterValid(3), b.isInputRegisterValid(3)},
        {"register 5", a.isInputRegisterValid(5), b.isInputRegisterValid(5)},
        {"register 2", a.isInputRegisterValid(2), b.isInputRegisterValid(2)},
        {"register 7", a.isInputRegisterValid(7), b.isInputRegisterValid(7)},
        {"colour depth", a.isColourDepthSupported(), b.isColourDepthSupported()},
        {"jpeg", a.isJpegSupported(), b.isJpegSupported()},
        {"hd video", a.isHdVideoExtensionSupported(), b.isHdVideoExtensionSupported()},
        {"hd graphics", a.isHdGraphicsPlaneExtensionSupported(), b.isHdGraphicsPlaneExtensionSupported()},
        {"ndt", a.isNonDestructiveTuningSupported(), b.isNonDestructiveTuningSupported()},
        {"ndt to service", a.isNonDestructiveTuneToServiceAllowed(5), b.isNonDestructiveTuneToServiceAllowed(5)},
        {"ic", a.isInteractionChannelExtensionSupported(), b.isInteractionChannelExtensionSupported()},
        {"ic streaming", a.isICStreamingExtensionSupported(), b.isICStreamingExtensionSupported()},
        {"ic encrypted", a.isICEncryptedStreamExtensionSupported(), b.isICEncryptedStreamExtensionSupported()},
        {"image plane", a.isImagePlaneSupported(), b.isImagePlaneSupported()},
        {"GEI invalid", a.isProgramInvalidInProfile("GEI"), b.isProgramInvalidInProfile("GEI")},
        {"RMD invalid", a.isProgramInvalidInProfile("RMD"), b.isProgramInvalidInProfile("RMD")},
        {"GBI invalid", a.isProgramInvalidInProfile("GBI"), b.isProgramInvalidInProfile("GBI")},
        {"request decoders", a.mustRequestDecoders(), b.mustRequestDecoders()},
        {"non-default av", a.nonDefaultAVPermitted(), b.nonDefaultAVPermitted()},
        {"audio clips", a.audioClipsPermitted(), b.audioClipsPermitted()},
        {"desktop colour", a.desktopColourPermitted(), b.desktopColourPermitted()},
        {"line art", a.lineArtPermitted(), b.lineArtPermitted()},
        {"stream events", a.streamEventsPermitted(), b.streamEventsPermitted()},
        {"video scaling", a.videoScalingPermitted(), b.videoScalingPermitted()},
        {"decode offset", a.videoDecodeOffsetPermitted(), b.videoDecodeOffsetPermitted()},
        {"font class", a.fontClassPermitted(), b.fontClassPermitted()},
        {"input mask", a.inputMaskExtensionSupported(), b.inputMaskExtensionSupported()},
        {"mheg on service", a.mhegAllowedOnService(3), b.mhegAllowedOnService(3)},
        {"ext mhg", a.fileExtSupported("mhg"), b.fileExtSupported("mhg")},
        {"ext ttc", a.fileExtSupported("ttc"), b.fileExtSupported("ttc")},
        {"ext TTCx", a.fileExtSupported("TTCx"), b.fileExtSupported("TTCx")},
        {"ext Ttc", a.fileExtSupported("Ttc"), b.fileExtSupported("Ttc")},
        {"file caching", a.isFileCachingSupported(), b.isFileCachingSupported()},
        {"unique id", a.isReceiverUniqueIdSupported(), b.isReceiverUniqueIdSupported()},
        {"video from nvm", a.isPlayVideoFromNVMSupported(), b.isPlayVideoFromNVMSupported()},
        {"pvr", a.isPVRExtensionSupported(), b.isPVRExtensionSupported()},
        {"input type 2", a.isEntryFieldInputTypeSupported(2), b.isEntryFieldInputTypeSupported(2)},
        {"input type 1", a.isEntryFieldInputTypeSupported(1), b.isEntryFieldInputTypeSupported(1)},
    };
    // UK first, UK HD second. Row 5, counting from 0, is JPEG: no for UK, yes for HD. The
    // extension rows show that case matters under HD, which refuses "ttc" and "TTCx" but takes
    // "Ttc", while UK takes all three.
    const bool expected[][2] = {{true, true},  {true, true},  {false, false}, {false, false}, {false, false}, {false, true},
                                {false, true}, {false, true}, {false, true},   {false, true},  {false, true},  {false, true},
                                {false, true}, {false, false}, {true, true},   {true, true},   {false, false}, {false, false},
                                {true, true},  {true, true},  {false, true},   {true, true},   {true, true},   {true, true},
                                {true, true},  {false, true}, {false, false},  {true, true},   {true, true},   {true, false},
                                {true, false}, {true, true},  {false, false},  {false, false}, {false, false}, {false, false},
                                {true, true},  {false, true}};
    // Catches a row added to one table only, before the loop could read past the shorter one.
    ASSERT_EQ(sizeof expected / sizeof expected[0], sizeof answers / sizeof answers[0]);
    for (size_t i = 0; i < sizeof answers / sizeof answers[0]; ++i) {
        EXPECT_EQ(expected[i][0], answers[i].uk) << answers[i].question;
        EXPECT_EQ(expected[i][1], answers[i].hd) << answers[i].question;
    }
    EXPECT_TRUE(b.isInputRegisterValid(6));  // with IC streaming
    EXPECT_FALSE(a.isInputRegisterValid(6));
    EXPECT_EQ(0, a.profileType());
    EXPECT_EQ(6, b.profileType());
    EXPECT_EQ(3, a.getDefaultInputRegister());
    EXPECT_EQ(3, b.getDefaultInputRegister());
    EXPECT_EQ(0, a.maxFontInstantiationsPermitted());
    EXPECT_EQ(4, b.maxFontInstantiationsPermitted());
    EXPECT_STREQ("DSM:", a.defaultFileSource());
    EXPECT_STREQ("hybrid:", b.defaultFileSource());
    EXPECT_EQ(0, a.getBuiltInFontIndex("rec://font/uk1"));
    EXPECT_EQ(-1, b.getBuiltInFontIndex("rec://font/uk2"));
    // The range is returned through the pointers, and both ends, 1 and 799, are usable channel
    // numbers.
    int first = 0, last = 0;
    a.getLCNRange(&first, &last);
    EXPECT_EQ(1, first);
    EXPECT_EQ(799, last);
    a.getLCNRange(nullptr, nullptr);  // writes nothing
    // The caller owns the created providers. They are declared after the profiles, so they are
    // freed before them.
    std::unique_ptr<AnyMhegFontProvider> ukFonts(uk.createFontProvider()), hdFonts(hd.createFontProvider());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<int>{24, 26, 31, 36}), ukFonts->fontSizes());
    EXPECT_EQ((std::vector<int>{20, 22, 24, 26, 31, 36}), hdFonts->fontSizes());
    EXPECT_STREQ("rec://font/uk1", hdFonts->builtInFontName());
}

// Names are found by short name (at most 4 characters) or long name, exactly; every row of the
// table is found by both of its names (no row hides behind an earlier one).
TEST(ResidentProgramTable, LookUpByShortAndLongName) {
    struct Case {
        const char* name;
        const char* shortName;  // of the row found, null for none
    } cases[] = {
        {"", nullptr},          {"GC", nullptr},       {"DB", nullptr},        {"DBG", "DBG"},
        {"GCD", "GCD"},         {"GetCurrentDate", "GCD"}, {"gcd", nullptr},  {"getcurrentdate", nullptr},
        {"FDa", "FDa"},         {"FDA", nullptr},      {"GCD ", nullptr},      {"UK_GetStringLength", "GSL"},
        {"CI_SendMessage", "CIS"}, {"ApL", "ApL"},     {"GEI", nullptr},       {"RMD", nullptr},
        {"GetCurrentDateX", nullptr},
    };
    for (const Case& c : cases) {
        // Starts as a non-null pointer that is never a row, so a failed lookup passes only if it
        // resets the entry to null itself.
        const Program::ResidentProgramId* entry = reinterpret_cast<const Program::ResidentProgramId*>(1);
        bool found = Program::ResidentProgramFound(entry, c.name);
        EXPECT_EQ(c.shortName != nullptr, found) << c.name;
        if (c.shortName == nullptr) {
            EXPECT_EQ(nullptr, entry) << c.name;
        } else if (entry != nullptr) {
            EXPECT_STREQ(c.shortName, entry->shortName) << c.name;
        }
    }
    unsigned count = 0;
    const Program::ResidentProgramId* rows = Program::table(count);
    // Checked first because rows[count - 1] below relies on it.
    ASSERT_EQ(39u, count);
    EXPECT_STREQ("GCD", rows[0].shortName);
    EXPECT_STREQ("DBG", rows[count - 1].shortName);
    for (unsigned i = 0; i < count; ++i) {
        const Program::ResidentProgramId* entry = nullptr;
        // Compares the row's address, not its text: if two rows shared a name, the later one would
        // get the earlier row back and fail here.
        EXPECT_TRUE(Program::ResidentProgramFound(entry, rows[i].shortName) && entry == &rows[i]) << rows[i].shortName;
        // A row may have no long name, and then only its short name can be looked up.
        if (rows[i].longName == nullptr) continue;
        EXPECT_TRUE(Program::ResidentProgramFound(entry, rows[i].longName) && entry == &rows[i]) << rows[i].longName;
    }
}

TEST(MhegProfileTest, ProfileNames) {
    const char* names[] = {"uk_106_mheg_profile", "nz_mheg_profile",      "au_mheg_profile",        "sa_mheg_profile",
                           "ciplus_mheg_profile", "freesat_mheg_profile", "uk_106_t2_mheg_profile"};
    // The index is the profile type: 0 is the UK profile and 6 the UK HD one, the same numbers
    // that profileType() answers. The values just outside, 7 and -1, must give the fallback text.
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(names[i], MHEGProfileManager::getProfileName(i));
    EXPECT_STREQ("unknown profile", MHEGProfileManager::getProfileName(7));
    EXPECT_STREQ("unknown profile", MHEGProfileManager::getProfileName(-1));
}

TEST(MhegFilenameResolverTest, ReferencesResolveUnderTheProfileAndTheApplication) {
    NullDsmcc dsmcc;
    MhegAutoBootPublisher publisher;
    NoCommands commands;
    UKMHEGProfile uk(dsmcc, nullptr);
    UK106T2MHEGProfile hd(dsmcc, nullptr, publisher, commands);
    MhegFilenameResolver resolver;
    // The setup is done one step at a time to show what a reference needs: "~" needs a profile for
    // its default source, and a path starting with a single slash also needs the application's
    // context.
    EXPECT_FALSE(resolver.resolve("~//a/b.mhg").isValid());  // no profile
    resolver.setProfile(&uk);
    EXPECT_FALSE(resolver.resolve("/scenes/s1.mhg").isValid());  // no application context
    EXPECT_FALSE(resolver.setAppContext("/app/start.mhg"));  // relative
    // Refused because ".." would climb above the root of the source.
    EXPECT_FALSE(resolver.setAppContext("DSM://../start.mhg"));
    EXPECT_TRUE(resolver.setAppContext("DSM://app/start.mhg"));
    struct Case {
        const AnyMHEGProfile* profile;
        const char* reference;
        const char* resolved;  // empty: does not resolve
    };
    const Case cases[] = {
        {&uk, "~//a/b.mhg", "DSM://a/b.mhg"},
        {&hd, "~//a/b.mhg", "hybrid://a/b.mhg"},
        {&uk, "~//a", "DSM://a"},
        {&uk, "/scenes/s1.mhg", "DSM://app/scenes/s1.mhg"},
        {&uk, "a.mhg", ""},
        {&uk, "CI://x", "CI://x"},
        {&uk, "DSM://a/b/../c/x", "DSM://a/c/x"},
        {&uk, "DSM://a/../../x", ""},
        {&uk, "/../x.mhg", "DSM://x.mhg"},
        {&uk, "//x/y", "DSM://x/y"},
        {&uk, "~//apps/", "DSM://apps/"},  // a directory
    };
    for (const Case& c : cases) {
        resolver.setProfile(c.profile);
        FileReference resolved = resolver.resolve(c.reference);
        EXPECT_EQ(*c.resolved != 0, resolved.isValid()) << c.reference;
        if (*c.resolved != 0) EXPECT_STREQ(c.resolved, resolved.charArray()) << c.reference;
        if (*c.resolved == 0) EXPECT_TRUE(resolved == FileReference::invalid) << c.reference;
    }
}

}  // namespace mhegenginetablestest

namespace mhegserviceinformationtest {

TEST(MhegServiceInformationTest, ServiceReferences) {
    struct Case {
        const char* url;
        int mapping;  // without a host no service is known
        int onid, tsid, sid;
    };
    const Case cases[] = {
        {"dvb://233a.1004.1044", 3, 0x233A, 0x1004, 0x1044},
        {"dvb://233A..1044", 3, 0x233A, -1, 0x1044},
        {"dvb://233a.1004.1044x", 3, 0, 0, 0},
        {"dvb://.1004.1044", 3, 0, 0, 0},
        {"dvb://233a.1004", 3, 0, 0, 0},
        {"dvb://233a.1004.", 3, 0, 0, 0},
        {"rec://svc/lcn/0", 3, 0, 0, 0},
        {"rec://svc/lcn/800", 3, 0, 0, 0},
        {"rec://svc/lcn/12x", 3, 0, 0, 0},
        {"rec://svc/lcn/12", 3, 0, 0, 0},
        {"rec://svc/def", 3, 0, 0, 0},
        {"rec://other", 3, 0, 0, 0},
        {"http://x", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Reset for each row, so the zeros expected of a refused reference show that the service
        // was left untouched.
        DIRU_DVBService service = {0, 0, 0, 0};
        EXPECT_EQ(c.mapping, MhegServiceInformation::mapURLToService(c.url, service)) << c.url;
        EXPECT_EQ(c.onid, service.originalNetworkId) << c.url;
        EXPECT_EQ(c.tsid, service.transportStreamId) << c.url;
        EXPECT_EQ(c.sid, service.serviceId) << c.url;
    }
    DIRU_DVBService current = {1, 2, 3, 4};
    MhegServiceInformation::setCurrentDVBService(current);
    DIRU_DVBService service = {0, 0, 0, 0};
    EXPECT_EQ(2, MhegServiceInformation::mapURLToService("rec://svc/cur", service));
    EXPECT_EQ(4, service.serviceId);
    // Fails with no default service to be had, and still clears the current service, whose id then
    // reads -1.
    EXPECT_FALSE(MhegServiceInformation::setCurrentServiceToDefaultService());
    EXPECT_EQ(-1, MhegServiceInformation::getCurrentDVBService().serviceId);
    int value = 0;
    // The result is the number of hex digits read, and 0 means that there was no number.
    EXPECT_EQ(0, MhegServiceInformation::readHexNumber("x1", value));
    EXPECT_EQ(-1, value);
    // Nine digits are read but only the low 32 bits are kept: 0x1FFFFFFFF becomes 0xFFFFFFFF,
    // which is -1 as an int. The value alone therefore cannot signal failure; the digit count has
    // to be checked.
    EXPECT_EQ(9, MhegServiceInformation::readHexNumber("1ffffffff", value));
    EXPECT_EQ(-1, value) << "wraps at 32 bits";
    // Preset to 5 to show that a failed search writes -1 rather than leaving the index alone.
    int index = 5;
    EXPECT_FALSE(MhegServiceInformation::getSIServiceIndex("dvb://1.2.3", &index));
    EXPECT_EQ(-1, index);
}

// Counts the two notifications separately, so a call delivered to the wrong method is noticed.
class CountingListener : public AnyMhegAutoBootListener {
public:
    void onAutoBoot() override { ++boots; }
    void onGotDataService() override { ++services; }
    int boots = 0, services = 0;
};

// Registrations are kept one by one, not merged: a listener added twice is told twice, and a
// removal takes away a single registration. The null added in between must not be called or
// disturb the counts.
TEST(MhegAutoBootPublisherTest, ListenersInOrderAndTwice) {
    MhegAutoBootPublisher publisher;
    CountingListener a, b;
    publisher.addListener(&a);
    publisher.addListener(nullptr);
    publisher.addListener(&b);
    publisher.addListener(&a);
    publisher.onAutoBoot();
    EXPECT_EQ(2, a.boots);
    EXPECT_EQ(1, b.boots);
    // One of the two registrations of a is left, which is why the next notification raises its
    // count by one only. The second removal takes the last one and the third finds nothing.
    EXPECT_TRUE(publisher.removeListener(&a));
    publisher.onGotDataService();
    EXPECT_EQ(1, a.services);
    EXPECT_TRUE(publisher.removeListener(&a));
    EXPECT_FALSE(publisher.removeListener(&a));
}

}  // namespace mhegserviceinformationtest

namespace mhegeventtypestest {

TEST(MhegEventTypesTest, DataTypesAndQueues) {
    // Written out from the event list: the data column and the asynchronous ones.
    const int data[34] = {-1, -1, -1, -1, -1, -1, 2, 3, 2, -1, -1, 2, 2, 3, -1, -1, 2, -1, -1, -1, -1, -1, -1, 1, 1, 1, 2, 2, 2, 2, -1, 2, 2, 2};
    // Indexed by event number like the data row, and independent of it: event 2 is asynchronous
    // without data, event 11 has data of type 2 but is not asynchronous, and event 13 has both.
    const bool async[34] = {false, false, true,  false, false, false, true,  true,  true,  true,  true,  false,
                            false, true,  true,  true,  true,  false, false, true,  true,  false, false, false,
                            false, false, false, false, false, false, true,  true,  true,  true};
    for (int event = 0; event < 34; ++event) {
        EXPECT_EQ(data[event], EventDataType(event)) << event;
        EXPECT_EQ(async[event], isAsyncEvent(event)) << event;
    }
    // Numbers outside 0 to 33 must be answered without reading the tables: no data type, and not
    // asynchronous.
    for (int event : {-1, 34, 100}) {
        EXPECT_EQ(-1, EventDataType(event));
        EXPECT_FALSE(isAsyncEvent(event));
    }
    // Only events 1 to 5 are valid for the root. The loop runs to 34, one past the last event, to
    // cover the upper limit as well as 0.
    for (int event = 0; event <= 34; ++event) EXPECT_EQ(event >= 1 && event <= 5, isRootEventValid(event)) << event;
}

}  // namespace mhegeventtypestest
