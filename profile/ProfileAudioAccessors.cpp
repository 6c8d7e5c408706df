// Accessors of the audio chain of the hardware profile "hwprofile": speaker power class,
// prescales, clip levels, surround and equalizer presets and volume limits.
#include "profile/ProfileAccessors.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileManager.h"

#include <cstdio>
#include <cstring>

// name, section, key, default (numbers) or size (texts), caching.
#define AUDIO_SETTINGS(NUMBER, TEXT, SIZED_TEXT) \
    SIZED_TEXT(Profile_GetAudioAqsFileName, "AudioSettings", "AudioFile", UNCACHED) \
    TEXT(Profile_GetSurroundType, "AudioSettings/SurroundType", "SurroundTypeSelection", 30, CACHED) \
    TEXT(Profile_GetSurroundModeText, "AudioSettings/SurroundModeText", "SurroundModeTextSelect", 30, CACHED) \
    NUMBER(Profile_IsEqualizerPeqEnabled, "AudioSettings/PEQ", "PEQ", 0, CACHED) \
    NUMBER(Profile_GetStartupVolumeLevel, "AudioSettings/VolumeLevel", "VolumeLevel", 15, CACHED) \
    NUMBER(Profile_GetLineOutDBLimit, "AudioSettings/VolumeLevel", "LineOutDBLimit", 3, UNCACHED) \
    NUMBER(Profile_IsAudioLineoutHeadPhone, "AudioSettings/LineoutHeadphone", "LineoutHeadPhoneEnabled", 0, CACHED) \
    NUMBER(Profile_FixedVolumeThroughLineout, "AudioSettings/LineoutHeadphone", "FixedVolumeThroughLineout", 0, CACHED) \
    NUMBER(Profile_IsInternalSubwooferEnabled, "AudioSettings/Subwoofer", "InternalSubwoofer", 0, UNCACHED)

#define HW_NUMBER(...) PROFILE_DEFINE_NUMBER(PROFILE_HARDWARE, __VA_ARGS__)
#define HW_TEXT(...) PROFILE_DEFINE_TEXT(PROFILE_HARDWARE, __VA_ARGS__)
#define HW_SIZED_TEXT(...) PROFILE_DEFINE_SIZED_TEXT(PROFILE_HARDWARE, __VA_ARGS__)
AUDIO_SETTINGS(HW_NUMBER, HW_TEXT, HW_SIZED_TEXT)

// Prescales of a source: name, key (number, default 0, not cached).
#define PRESCALES(X)                               \
    X(Profile_GetMainPrescale, "Main")             \
    X(Profile_GetLineoutPrescale, "Lineout")       \
    X(Profile_GetLineout2Prescale, "Lineout2")     \
    X(Profile_GetLineoutHPPrescale, "LineoutHP")   \
    X(Profile_GetSifoutPrescale, "Sifout")         \
    X(Profile_GetSpdifPrescale, "Spdif")           \
    X(Profile_GetHpPrescale, "Hp")

// Amplifier prescales: name, key (number, default 192, cached).
#define AMPLIFIER_PRESCALES(X)                     \
    X(Profile_GetTIPrescale, "TIPrescale")         \
    X(Profile_GetTISubwPrescale, "TISubwPrescale")

// Clip levels of a source with a fixed key: name, key, default (not cached).
#define CLIP_LEVELS(X)                                   \
    X(Profile_GetClipLevelHPLineout, "HPLineout_On", 30) \
    X(Profile_GetDRCThreshold, "DRC_Threshold", 0)

namespace {

// Audio sources by the number callers pass.
const char* const kSourceNames[] = {"DTV", "ATV", "HDMI", "AV", "SCART1", "PC", "USB", "SCART2", "DVD"};
// Speakers by the number form of "DefaultSpeaker".
const char* const kSpeakerNames[] = {"8Watt", "6Watt", "2.5Watt", "12Watt", "SoundBox4R12Watt"};
// Equalizer modes by the number callers pass.
const char* const kEqualizerModes[] = {"Music", "Movie", "Speech", "Flat", "Classic", "User"};

const char* sourceName(int source) {
    return source >= 0 && source < static_cast<int>(sizeof kSourceNames / sizeof kSourceNames[0]) ? kSourceNames[source]
                                                                                                 : nullptr;
}

ProfileTextCache s_speakerPower;

// The speaker name, empty when the profile names none.
void speakerName(char* speaker) {
    speaker[0] = '\0';
    Profile_GetMainSpeakerPower(speaker);
}

// "<base>/<speaker>/<source>", or "<base>/<source>" without a speaker name.
void sourceSection(char* section, size_t size, const char* base, const char* source) {
    char speaker[30];
    speakerName(speaker);
    if (speaker[0] != '\0') snprintf(section, size, "%s/%s/%s", base, speaker, source);
    else snprintf(section, size, "%s/%s", base, source);
}

int sourceNumber(const char* base, int source, const char* key, int def) {
    const char* name = sourceName(source);
    if (name == nullptr) return def;
    char section[128];
    sourceSection(section, sizeof section, base, name);
    return static_cast<int>(profileReadNumber(PROFILE_HARDWARE, section, key, static_cast<uint32_t>(def)));
}

}  // namespace

// The main speaker's power class ("8Watt", ...), stored as a name or as its number.
bool Profile_GetMainSpeakerPower(char* buffer) {
    if (buffer == nullptr) return false;
    if (profileText(&s_speakerPower, PROFILE_HARDWARE, "AudioSettings/Prescales/", "DefaultSpeaker", buffer, 30))
        return true;
    uint32_t number = profileReadNumber(PROFILE_HARDWARE, "AudioSettings/Prescales/", "DefaultSpeaker", 255);
    if (number < sizeof kSpeakerNames / sizeof kSpeakerNames[0]) {
        strcpy(buffer, kSpeakerNames[number]);
        return true;
    }
    buffer[0] = '\0';
    return false;
}

#define DEFINE_PRESCALE(name, key) \
    int name(int source) { return sourceNumber("AudioSettings/Prescales", source, key, 0); }
PRESCALES(DEFINE_PRESCALE)

#define DEFINE_AMPLIFIER_PRESCALE(name, key)                                            \
    static ProfileNumberCache name##_cache;                                             \
    int name() {                                                                        \
        if (!name##_cache.isRead()) {                                                   \
            char speaker[30];                                                           \
            speakerName(speaker);                                                       \
            char section[96];                                                           \
            snprintf(section, sizeof section, "AudioSettings/Prescales/%s",             \
                     speaker[0] != '\0' ? speaker : "8Watt");                           \
            name##_cache.store(profileReadNumber(PROFILE_HARDWARE, section, key, 192)); \
        }                                                                               \
        return static_cast<int>(name##_cache.value());                                  \
    }
AMPLIFIER_PRESCALES(DEFINE_AMPLIFIER_PRESCALE)

#define DEFINE_CLIP_LEVEL(name, key, def) \
    int name(int source) { return sourceNumber("AudioSettings/ClipLevel", source, key, def); }
CLIP_LEVELS(DEFINE_CLIP_LEVEL)

// The clip level of a source with automatic volume control on (low 8 bits of avc) or off.
int Profile_GetClipLevel(int source, int avc) {
    return sourceNumber("AudioSettings/ClipLevel", source, (avc & 0xFF) != 0 ? "AVC_On" : "AVC_Off", 0);
}

namespace {

ProfileNumberCache s_tiClipOn, s_tiClipOff, s_tiSubwClipOn, s_tiSubwClipOff;

int amplifierClipLevel(const char* base, int avc, ProfileNumberCache& on, ProfileNumberCache& off) {
    bool avcOn = (avc & 0xFF) != 0;
    ProfileNumberCache& cache = avcOn ? on : off;
    if (!cache.isRead()) {
        char speaker[30];
        speakerName(speaker);
        char section[96];
        snprintf(section, sizeof section, "%s/%s", base, speaker);
        cache.store(profileReadNumber(PROFILE_HARDWARE, section, avcOn ? "AVC_On" : "AVC_Off", 0));
    }
    return static_cast<int>(cache.value());
}

}  // namespace

// The amplifier's clip level with automatic volume control on or off.
int Profile_GetTIClipLevel(int avc) {
    return amplifierClipLevel("AudioSettings/ClipLevelTI", avc, s_tiClipOn, s_tiClipOff);
}

// The subwoofer amplifier's clip level with automatic volume control on or off.
int Profile_GetTISubwClipLevel(int avc) {
    return amplifierClipLevel("AudioSettings/ClipLevelTISubw", avc, s_tiSubwClipOn, s_tiSubwClipOff);
}

namespace {
ProfileNumberCache s_audioDelayHigh, s_audioDelayLow;
}

// The audio delay for high (non-zero) or low picture latency.
int Profile_GetAudioDelay(int high) {
    if (high != 0) return profileNumber(&s_audioDelayHigh, PROFILE_HARDWARE, "AudioSettings/AudioDelay", "AudioDelayHigh", 0);
    return profileNumber(&s_audioDelayLow, PROFILE_HARDWARE, "AudioSettings/AudioDelay", "AudioDelayLow", 0);
}

namespace {
ProfileTextCache s_srsGroup;
}

// The SRS surround values of the profile's SRS group.
void Profile_GetSRSValues(ProfileSRSValues* values) {
    if (values == nullptr) return;
    char group[20];
    if (!s_srsGroup.copyTo(group)) {
        profileReadName(PROFILE_HARDWARE, "AudioSettings/SurroundType/SRS", "SRSGroup", group, sizeof group);
        if (group[0] != '\0') s_srsGroup.store(group, sizeof group);
    }
    char section[96];
    snprintf(section, sizeof section, "AudioSettings/SurroundType/SRS/%s/", group);
    static const char* const keys[] = {"SpeakerSize", "TruBassControl", "DefinitionControl",
                                       "FocusControl", "InputGain", "SurroundLevel"};
    int32_t* fields[] = {&values->speakerSize, &values->truBassControl, &values->definitionControl,
                         &values->focusControl, &values->inputGain, &values->surroundLevel};
    const uint32_t defaults[6] = {};
    uint32_t read[6];
    profileReadNumbers(PROFILE_HARDWARE, section, keys, defaults, read, 6);
    for (unsigned i = 0; i < 6; ++i) *fields[i] = static_cast<int32_t>(read[i]);
}

namespace {

const char* equalizerMode(int mode) {
    return mode >= 0 && mode < static_cast<int>(sizeof kEqualizerModes / sizeof kEqualizerModes[0])
               ? kEqualizerModes[mode]
               : nullptr;
}

}  // namespace

// One band value of an equalizer mode.
int Profile_GetEqualizerBandValue(int mode, const char* bandKey) {
    const char* name = equalizerMode(mode);
    if (name == nullptr) return 0;
    char section[96];
    snprintf(section, sizeof section, "AudioSettings/EqualizerSettings/%s", name);
    return static_cast<int>(profileReadNumber(PROFILE_HARDWARE, section, bandKey, 0));
}

// The parametric-equalizer band of an equalizer mode.
void Profile_GetEqualizerPeqValues(int mode, int band, ProfilePeqBandValues* values) {
    if (values == nullptr) return;
    values->foh = values->fol = values->gain = values->q = 0;
    const char* name = equalizerMode(mode);
    if (name == nullptr) return;
    char section[128];
    snprintf(section, sizeof section, "AudioSettings/EqualizerSettings/%s/PEQ/Band%d", name, band);
    static const char* const keys[] = {"Foh", "Fol", "Gain", "Q"};
    int32_t* fields[] = {&values->foh, &values->fol, &values->gain, &values->q};
    const uint32_t defaults[4] = {};
    uint32_t read[4];
    profileReadNumbers(PROFILE_HARDWARE, section, keys, defaults, read, 4);
    for (unsigned i = 0; i < 4; ++i) *fields[i] = static_cast<int32_t>(read[i]);
}

// The accessor table of this module.
namespace {

#define HW_NUMBER_ROW(...) PROFILE_NUMBER_ROW(PROFILE_HARDWARE, __VA_ARGS__)
#define HW_TEXT_ROW(...) PROFILE_TEXT_ROW(PROFILE_HARDWARE, __VA_ARGS__)
#define HW_SIZED_TEXT_ROW(...) PROFILE_SIZED_TEXT_ROW(PROFILE_HARDWARE, __VA_ARGS__)
#define PRESCALE_ROW(name, key)                                                                        \
    {#name, PROFILE_HARDWARE, "AudioSettings/Prescales/%s/%s", key, PROFILE_VALUE_NUMBER, 0, 0, false, \
     [](char*, unsigned) { return name(PROFILE_PROBE_NUMBER); }},
#define AMPLIFIER_PRESCALE_ROW(name, key) \
    {#name, PROFILE_HARDWARE, "AudioSettings/Prescales/%s", key, PROFILE_VALUE_NUMBER, 192, 0, true, &profileProbeNumber<name>},
#define CLIP_LEVEL_ROW(name, key, def)                                                                   \
    {#name, PROFILE_HARDWARE, "AudioSettings/ClipLevel/%s/%s", key, PROFILE_VALUE_NUMBER, def, 0, false, \
     [](char*, unsigned) { return name(PROFILE_PROBE_NUMBER); }},

constexpr ProfileAccessorRow kRows[] = {
    AUDIO_SETTINGS(HW_NUMBER_ROW, HW_TEXT_ROW, HW_SIZED_TEXT_ROW)
    PRESCALES(PRESCALE_ROW)
    AMPLIFIER_PRESCALES(AMPLIFIER_PRESCALE_ROW)
    CLIP_LEVELS(CLIP_LEVEL_ROW)
    {"Profile_GetMainSpeakerPower", PROFILE_HARDWARE, "AudioSettings/Prescales/", "DefaultSpeaker", PROFILE_VALUE_TEXT,
     0, 30, true, &profileProbeText<Profile_GetMainSpeakerPower>},
    {"Profile_GetClipLevel", PROFILE_HARDWARE, "AudioSettings/ClipLevel/%s/%s", "AVC_On", PROFILE_VALUE_NUMBER, 0, 0,
     false, [](char*, unsigned) { return Profile_GetClipLevel(PROFILE_PROBE_NUMBER, 1); }},
    {"Profile_GetTIClipLevel", PROFILE_HARDWARE, "AudioSettings/ClipLevelTI/%s", "AVC_On", PROFILE_VALUE_NUMBER, 0, 0,
     true, [](char*, unsigned) { return Profile_GetTIClipLevel(1); }},
    {"Profile_GetTISubwClipLevel", PROFILE_HARDWARE, "AudioSettings/ClipLevelTISubw/%s", "AVC_On", PROFILE_VALUE_NUMBER,
     0, 0, true, [](char*, unsigned) { return Profile_GetTISubwClipLevel(1); }},
    {"Profile_GetAudioDelay", PROFILE_HARDWARE, "AudioSettings/AudioDelay", "AudioDelayHigh", PROFILE_VALUE_NUMBER, 0, 0,
     true, [](char*, unsigned) { return Profile_GetAudioDelay(1); }},
    {"Profile_GetSRSValues", PROFILE_HARDWARE, "AudioSettings/SurroundType/SRS/%s/", "SurroundLevel",
     PROFILE_VALUE_NUMBER, 0, 0, false,
     [](char*, unsigned) {
         ProfileSRSValues values;
         Profile_GetSRSValues(&values);
         return static_cast<int>(values.surroundLevel);
     }},
    {"Profile_GetEqualizerBandValue", PROFILE_HARDWARE, "AudioSettings/EqualizerSettings/%s", "%s",
     PROFILE_VALUE_NUMBER, 0, 0, false,
     [](char*, unsigned) { return Profile_GetEqualizerBandValue(PROFILE_PROBE_NUMBER, PROFILE_PROBE_NAME); }},
    {"Profile_GetEqualizerPeqValues", PROFILE_HARDWARE, "AudioSettings/EqualizerSettings/%s/PEQ/Band%d", "Q",
     PROFILE_VALUE_NUMBER, 0, 0, false,
     [](char*, unsigned) {
         ProfilePeqBandValues values;
         Profile_GetEqualizerPeqValues(PROFILE_PROBE_NUMBER, PROFILE_PROBE_NUMBER, &values);
         return static_cast<int>(values.q);
     }},
};

}  // namespace

const ProfileAccessorTable profileAudioAccessorTable = {"hardware profile audio", kRows, sizeof kRows / sizeof kRows[0]};
