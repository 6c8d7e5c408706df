// The Profile_ accessors: every accessor of the tables against no profile and against profiles
// that set every key, then the special rules one by one.
#include "profile/ProfileAccessorTable.h"
#include "profile/ProfileAccessors.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace {

// Checks the accessors in bulk, driven by the rows of these tables instead of one test for each. A
// row is turned into the place it reads, GeneratedProfiles stores a value at that place, and the
// row's probe calls the accessor, whose answer is compared with a prediction made from the same
// row. Accessors that do more than return the stored value or the default are listed in the maps
// below, which have to follow any change in their rules. Answers are compared as text, so numbers
// and strings share one path.
const ProfileAccessorTable* const kTables[] = {&profileHardwareAccessorTable, &profileAudioAccessorTable,
                                               &profileScreenAccessorTable,   &profilePictureAccessorTable,
                                               &profileConnectivityAccessorTable, &profileSystemAccessorTable};

// Collects pointers into the tables themselves, so no row is copied, and the order is the same on
// every call. GeneratedProfiles depends on that order for its numbering.
std::vector<const ProfileAccessorRow*> allRows() {
    std::vector<const ProfileAccessorRow*> rows;
    for (const ProfileAccessorTable* table : kTables)
        for (size_t i = 0; i < table->count; ++i) rows.push_back(&table->rows[i]);
    return rows;
}

// "a//b/" -> "a/b".
std::string normalised(const std::string& path) {
    std::string out;
    size_t start = 0;
    // The bound includes the end of the path so that the last part is handled without a closing
    // slash. For "a//b/" the parts are "a", an empty one, "b" and an empty one; the empty ones are
    // skipped, and a slash is added only between parts that are kept.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) out += (out.empty() ? "" : "/") + path.substr(start, slash - start);
        start = slash + 1;
    }
    return out;
}

// A composed path as the probe forms it: names read from the profile are all "Probe" (see
// kPrecursors), name arguments "Probe", number arguments 2.
std::string substituted(const char* format) {
    // Replaces the placeholders by hand instead of formatting, since the number and kind of
    // arguments differ from row to row. With the probe number 2, "Band%d" becomes "Band2". Any
    // other character, a lone percent sign included, is copied as it is.
    std::string out;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += PROFILE_PROBE_NAME;
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            out += std::to_string(PROFILE_PROBE_NUMBER);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Sections whose composition uses a table of names (audio source 2 "HDMI", equalizer mode 2
// "Speech", colour-temperature mode 2 "Cinema").
const std::map<std::string, std::string> kConcreteSections = {
    {"Profile_GetMainPrescale", "AudioSettings/Prescales/Probe/HDMI"},
    {"Profile_GetLineoutPrescale", "AudioSettings/Prescales/Probe/HDMI"},
    {"Profile_GetLineout2Prescale", "AudioSettings/Prescales/Probe/HDMI"},
    {"Profile_GetLineoutHPPrescale", "AudioSettings/Prescales/Probe/HDMI"},
    {"Profile_GetSifoutPrescale", "AudioSettings/Prescales/Probe/HDMI"},
    {"Profile_GetSpdifPrescale", "AudioSettings/Prescales/Probe/HDMI"},
    {"Profile_GetHpPrescale", "AudioSettings/Prescales/Probe/HDMI"},
    {"Profile_GetClipLevel", "AudioSettings/ClipLevel/Probe/HDMI"},
    {"Profile_GetClipLevelHPLineout", "AudioSettings/ClipLevel/Probe/HDMI"},
    {"Profile_GetDRCThreshold", "AudioSettings/ClipLevel/Probe/HDMI"},
    {"Profile_GetEqualizerBandValue", "AudioSettings/EqualizerSettings/Speech"},
    {"Profile_GetEqualizerPeqValues", "AudioSettings/EqualizerSettings/Speech/PEQ/Band2"},
    {"Profile_GetColourTempDefault", "Config/PictureVsSourceVsMode/Probe/Cinema"},
};

// One key to be stored in a generated profile. isText decides which of the last two fields counts;
// the other is only a filler.
struct Setting {
    const char* profile;
    const char* section;
    const char* key;
    bool isText;
    const char* text;
    uint32_t number;
};

// Names that compose other paths, the special customer, and values that open the gates of
// gated accessors; the same in every generated profile.
const Setting kPrecursors[] = {
    {PROFILE_HARDWARE, "BoardConfig", "BoardType", true, "Probe", 0},
    {PROFILE_HARDWARE, "RemoteControl", "RcType", true, "Probe", 0},
    {PROFILE_HARDWARE, "LocalKeyThresholds", "LocalKeyType", true, "Probe", 0},
    {PROFILE_HARDWARE, "LocalKeyThresholds/Probe", "SensingType", true, "Probe", 0},
    {PROFILE_HARDWARE, "LocalKeyThresholds/Probe", "SensingParameters", true, "Probe", 0},
    {PROFILE_HARDWARE, "AudioSettings/Prescales", "DefaultSpeaker", true, "Probe", 0},
    {PROFILE_HARDWARE, "AudioSettings/SurroundType/SRS", "SRSGroup", true, "Probe", 0},
    {PROFILE_SOFTWARE, "Config/MediaBrowser/divx_model_id", "Model", true, "Probe", 0},
    {PROFILE_SOFTWARE, "Config/Customer/Name", "Name", true, "hotel", 0},
    {PROFILE_SOFTWARE, "Config/Connectivity/Wifi", "Wifi", false, nullptr, 2},
    {PROFILE_SOFTWARE, "Config/Sound/DBXAudioImprovement", "DBXAudioImprovement", false, nullptr, 0},
    {PROFILE_SOFTWARE, "Config/ILogo", "IlluminatedLogo", false, nullptr, 1},
    {PROFILE_SOFTWARE, "Config/StandbyLed", "StandbyLed", false, nullptr, 1},
};

// What an accessor answers when its answer is not simply the stored value or the default.
struct Special {
    // The two text fields take precedence over the two numbers when they are not null.
    int full;                   // with every key set; INT32_MIN: the stored value
    bool lowByte;               // the stored value's low 8 bits
    int none;                   // with no profile; INT32_MIN: the row's default
    const char* fullText;       // texts
    const char* noneText;
};
// Serves as the mark for "nothing special", so an accessor whose real answer is INT32_MIN could
// not be described here.
const int STORED = INT32_MIN;
const std::map<std::string, Special> kSpecials = {
    {"Profile_GetDefaultZoomMode", {1, false, STORED, nullptr, nullptr}},
    {"Profile_IsIlluminatedLogoEnabled", {3, false, STORED, nullptr, nullptr}},
    {"Profile_GetRecordingEncryptionMode", {0, false, STORED, nullptr, nullptr}},
    {"isSpecialCustomer", {1, false, STORED, nullptr, nullptr}},
    {"Profile_IsCustomerPULMO", {0, false, STORED, nullptr, nullptr}},
    {"Profile_IsDiscretixDrmEnabled", {1, false, STORED, nullptr, nullptr}},
    {"Profile_CheckRemoteControlSignalFormat", {1, false, STORED, nullptr, nullptr}},
    {"Profile_GetRemoteControllerCode", {STORED, true, STORED, nullptr, nullptr}},
    {"Profile_IsDigitalIBEnabled", {STORED, false, 1, nullptr, nullptr}},
    {"Profile_GetCustomerName", {STORED, false, STORED, "HOTEL", "UNCHANGED"}},
    {"Profile_GetBoardName", {STORED, false, STORED, nullptr, ""}},
    {"Profile_GetCECString", {STORED, false, STORED, nullptr, "CEC"}},
    {"Profile_GetMainSpeakerPower", {STORED, false, STORED, nullptr, ""}},
};

// Profile, section and key together. Being a tuple it can be a map key, and two rows that read the
// same key share one entry.
typedef std::tuple<std::string, std::string, std::string> Place;

Place placeOf(const ProfileAccessorRow& row) {
    // A section listed by hand wins over the substituted format, because the format alone does not
    // tell which name a table gives for number 2. Both forms are normalised, so that doubled
    // slashes cannot make one section look like two.
    auto concrete = kConcreteSections.find(row.name);
    std::string section = concrete != kConcreteSections.end() ? concrete->second : substituted(row.section);
    return Place(row.profile, normalised(section), substituted(row.key));
}

// Every key of every row set to a value of its own; variant shifts all generated values.
class GeneratedProfiles {
public:
    // Stores the precursors first, since the rows must not overwrite them: a changed speaker name,
    // for example, would send other accessors to sections that nobody filled.
    explicit GeneratedProfiles(int variant) {
        for (const Setting& s : kPrecursors) {
            Place place(s.profile, normalised(s.section), s.key);
            m_values[place] = s.isText ? Value{true, s.text, 0} : Value{false, "", s.number};
        }
        unsigned counter = 0;
        for (const ProfileAccessorRow* row : allRows()) {
            if (row->section[0] == '\0') continue;  // reads nothing
            Place place = placeOf(*row);
            // Keeps the precursors' values, and lets several rows that read the same key share the
            // first value given to it.
            if (m_values.count(place) != 0) continue;
            // The third new place gets 1030 in variant 0 and 1031 in variant 1, or the texts "a3"
            // and "b3". Steps of ten keep the variants of neighbouring places apart, so a wrong
            // key shows up as a wrong number.
            ++counter;
            if (row->kind == PROFILE_VALUE_TEXT)
                m_values[place] = Value{true, (variant == 0 ? "a" : "b") + std::to_string(counter), 0};
            else
                m_values[place] = Value{false, "", 1000u + 10u * counter + static_cast<unsigned>(variant)};
        }
    }

    // Takes only the entries of one profile, so the hardware and the software image have to be
    // built and attached separately.
    std::vector<uint8_t> image(const char* profile) const {
        ProfileImageBuilder builder(profile);
        for (const auto& entry : m_values) {
            if (std::get<0>(entry.first) != profile) continue;
            const Value& v = entry.second;
            if (v.isText) builder.setText(std::get<1>(entry.first), std::get<2>(entry.first), v.text);
            else builder.setNumber(std::get<1>(entry.first), std::get<2>(entry.first), v.number);
        }
        return builder.build();
    }

    struct Value {
        bool isText;
        std::string text;
        uint32_t number;
    };
    // Throws for a place that was never stored, so a row with a wrongly composed path stops the
    // test instead of being compared with a made-up zero.
    const Value& at(const Place& place) const { return m_values.at(place); }

private:
    std::map<Place, Value> m_values;
};

// The accessor's answer: the number, or the text it left in a buffer that held "unchanged".
std::string answer(const ProfileAccessorRow& row) {
    // A text accessor that writes nothing leaves this word behind, which is how an untouched
    // buffer is recognised. Its return value is ignored here.
    char text[256] = "unchanged";
    int result = row.probe(text, sizeof text);
    return row.kind == PROFILE_VALUE_TEXT ? std::string(text) : std::to_string(result);
}

std::string expectedWithProfile(const ProfileAccessorRow& row, const GeneratedProfiles& profiles) {
    auto special = kSpecials.find(row.name);
    // Has to come before the lookup, because rows without a section were never stored and at()
    // would throw for them.
    if (row.section[0] == '\0') return "0";
    if (special != kSpecials.end() && special->second.fullText != nullptr) return special->second.fullText;
    if (special != kSpecials.end() && special->second.full != STORED) return std::to_string(special->second.full);
    const GeneratedProfiles::Value& value = profiles.at(placeOf(row));
    if (row.kind == PROFILE_VALUE_TEXT) return value.text;
    uint32_t number = value.number;
    // A stored 1030 becomes 6 here, as for the remote control codes.
    if (special != kSpecials.end() && special->second.lowByte) number &= 0xFF;
    return std::to_string(static_cast<int32_t>(number));
}

// Follows the same order as the prediction with a profile: special text, special number, then the
// row's default. The customer name is expected as "UNCHANGED" because that accessor puts the
// buffer in capitals even when it finds no name.
std::string expectedWithoutProfile(const ProfileAccessorRow& row) {
    auto special = kSpecials.find(row.name);
    if (special != kSpecials.end() && special->second.noneText != nullptr) return special->second.noneText;
    if (special != kSpecials.end() && special->second.none != STORED) return std::to_string(special->second.none);
    return row.kind == PROFILE_VALUE_TEXT ? "unchanged" : std::to_string(row.defaultValue);
}

}  // namespace

TEST(ProfileAccessors, EveryAccessorIsInATableOnce) {
    std::set<std::string> names;
    for (const ProfileAccessorRow* row : allRows()) {
        // insert() reports false for a name that is already there, so a row listed twice is named
        // even if the total happens to be right.
        EXPECT_TRUE(names.insert(row->name).second) << "twice: " << row->name;
        EXPECT_TRUE(std::string(row->profile) == PROFILE_HARDWARE || std::string(row->profile) == PROFILE_SOFTWARE);
        EXPECT_NE(nullptr, row->probe) << row->name;
    }
    // Every Profile_ accessor but the setter Profile_SetCustomerName, and isSpecialCustomer.
    EXPECT_EQ(467u, names.size());
}

TEST(ProfileAccessors, WithoutProfilesEveryAccessorGivesItsDefault) {
    // Nothing is attached to it in this test, so every probe runs without a profile.
    AttachedProfiles attached;
    for (const ProfileAccessorRow* row : allRows())
        EXPECT_EQ(expectedWithoutProfile(*row), answer(*row)) << row->name;
}

// Every accessor reads its own section and key; cached ones read the profile once: after the
// profiles are exchanged for ones with other values they still give the first answer.
TEST(ProfileAccessors, EveryAccessorReadsItsKeyAndCachedOnesReadOnce) {
    AttachedProfiles attached;
    // Both variants fill the same places with different values. Only the precursors are equal in
    // both, so for accessors that answer from those alone the second pass cannot tell a cached
    // answer from a fresh one.
    GeneratedProfiles first(0);
    GeneratedProfiles second(1);
    // Both images must be attached before the first probe runs, because a cached accessor asked
    // too early would keep its default for the rest of the test.
    ASSERT_TRUE(attached.attach(first.image(PROFILE_HARDWARE)));
    ASSERT_TRUE(attached.attach(first.image(PROFILE_SOFTWARE)));
    std::map<std::string, std::string> firstAnswers;
    for (const ProfileAccessorRow* row : allRows()) {
        // Saved by name, which works because the names are unique. The second pass needs the
        // answers actually given, not the predicted ones.
        firstAnswers[row->name] = answer(*row);
        EXPECT_EQ(expectedWithProfile(*row, first), firstAnswers[row->name])
            << row->name << " reads " << std::get<1>(placeOf(*row)) << " / " << std::get<2>(placeOf(*row));
    }

    // Detaching leaves the caches filled, and the second pass depends on that.
    attached.detachAll();
    ASSERT_TRUE(attached.attach(second.image(PROFILE_HARDWARE)));
    ASSERT_TRUE(attached.attach(second.image(PROFILE_SOFTWARE)));
    for (const ProfileAccessorRow* row : allRows()) {
        // A wrong cached flag fails in either direction: an accessor that reads again gives the
        // second value where the first is expected, and one that caches unannounced gives the
        // first where the second is expected.
        std::string expected = row->cached ? firstAnswers[row->name] : expectedWithProfile(*row, second);
        EXPECT_EQ(expected, answer(*row)) << row->name << (row->cached ? " (cached)" : " (not cached)");
    }
}
