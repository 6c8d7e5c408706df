// Accessors of the software profile "swprofile" for picture, sound, 3D, backlight and power
// behaviour: which controls exist, factory defaults per source and mode, behaviour at power-up.
#include "profile/ProfileAccessors.h"
#include "profile/ProfileHelper.h"

#include <cstdio>
#include <cstring>

// name, section, key, default (numbers) or size (texts), caching.
#define PICTURE_SETTINGS(NUMBER, TEXT, SIZED_TEXT) \
    NUMBER(Profile_IsOrbelleEnabled, "Config/Picture/Orbelle", "Orbelle", 0, CACHED) \
    NUMBER(Profile_GetOrbelleMode, "Config/Picture/Orbelle", "OrbelleDefault", 1, CACHED) \
    TEXT(Profile_GetOrbelleString, "Config/Picture/Orbelle", "OrbelleString", 30, CACHED) \
    NUMBER(Profile_IsVandrelAvailable, "Config/Picture/Vandrel", "Vandrel", 0, CACHED) \
    NUMBER(Profile_GetVandrelMode, "Config/Picture/Vandrel", "VandrelDefault", 1, CACHED) \
    NUMBER(Profile_GetVandrelWorkingMode, "Config/Picture/Vandrel", "VandrelWorkingMode", 0, CACHED) \
    NUMBER(Profile_LoadFRCProfile, "Config/Picture/FRC", "LoadFRCProfile", 0, CACHED) \
    NUMBER(Profile_IsFRCAvailable, "Config/Picture/FRC", "FRCAvailable", 1, CACHED) \
    NUMBER(Profile_IsVandrelControlInvisible, "Config/Picture/Vandrel", "VandrelControlInvisible", 1, CACHED) \
    TEXT(Profile_GetVandrelString, "Config/Picture/Vandrel", "VandrelString", 30, CACHED) \
    NUMBER(Profile_IsBacklightTrickModeContinuous, "Config/BacklightTrickMode", "Continuous", 0, CACHED) \
    NUMBER(Profile_IsBacklightTrickModeEnabled, "Config/BacklightTrickMode", "Enabled", 0, CACHED) \
    NUMBER(Profile_GetAnalogRFNoiseReductionMode, "Config/Picture/NoiseReduction", "AnalogRF", 1, CACHED) \
    NUMBER(Profile_GetDigitalRFSDNoiseReductionMode, "Config/Picture/NoiseReduction", "DigitalRFSD", 1, CACHED) \
    NUMBER(Profile_GetDigitalRFHDNoiseReductionMode, "Config/Picture/NoiseReduction", "DigitalRFHD", 1, CACHED) \
    NUMBER(Profile_GetFAVNoiseReductionMode, "Config/Picture/NoiseReduction", "FAV", 1, CACHED) \
    NUMBER(Profile_GetHDMINoiseReductionMode, "Config/Picture/NoiseReduction", "HDMI", 1, CACHED) \
    NUMBER(Profile_GetUSBNoiseReductionMode, "Config/Picture/NoiseReduction", "USB", 1, CACHED) \
    NUMBER(Profile_GetPCNoiseReductionMode, "Config/Picture/NoiseReduction", "PC", 1, CACHED) \
    NUMBER(Profile_GetScartCVBSNoiseReductionMode, "Config/Picture/NoiseReduction", "ScartCVBS", 1, CACHED) \
    NUMBER(Profile_GetScartRGBNoiseReductionMode, "Config/Picture/NoiseReduction", "ScartRGB", 1, CACHED) \
    NUMBER(Profile_GetSVideoNoiseReductionMode, "Config/Picture/NoiseReduction", "SVideo", 1, CACHED) \
    NUMBER(Profile_GetYPbPrNoiseReductionMode, "Config/Picture/NoiseReduction", "YPbPr", 1, CACHED) \
    NUMBER(Profile_IsBacklightEcoModeEnabled, "Config/Backlight", "EcoMode", 0, CACHED) \
    NUMBER(Profile_GetBacklightDefaultMode, "Config/Backlight", "DefaultMode", 3, CACHED) \
    NUMBER(Profile_GetBlueBackgroundFactoryValue, "Config/BlueBackground", "FactoryValue", 0, CACHED) \
    NUMBER(Profile_IsBacklightControlEnabled, "Config/Backlight", "BacklightControl", 1, CACHED) \
    NUMBER(Profile_IsEnergySavingModeEnabled, "Config/Picture/EnergySavingMode", "EnergySaving", 0, CACHED) \
    NUMBER(Profile_GetEnergySavingDefaultMode, "Config/Picture/EnergySavingMode", "EnergySavingDefault", 2, CACHED) \
    NUMBER(Profile_IsPictureOffModeEnabled, "Config/Picture/Backlight", "PictureOffMode", 1, UNCACHED) \
    NUMBER(Profile_GetHDMITrueBlackDefaultValue, "Config/Picture/HDMITrueBlack", "DefaultValue", 0, CACHED) \
    NUMBER(Profile_IsDynamicContrastEnabled, "Config/Picture/DynamicContrast", "DynamicContrast", 0, CACHED) \
    NUMBER(Profile_GetFilmModeDefault, "Config/Picture/FilmMode", "FilmModeDefault", 0, CACHED) \
    NUMBER(Profile_IsSkinToneEnabled, "Config/Picture/SkinTone", "SkinTone", 0, CACHED) \
    NUMBER(Profile_IsSportItemForPictureModeEnabled, "Config/Picture/PictureModeItems", "SportsMode", 0, CACHED) \
    NUMBER(Profile_IsWhiteBalanceProductionLineControlEnabled, "Config/Picture/WhiteBalance", "ProductionLineControl", 0, CACHED) \
    NUMBER(Profile_Is3DEnabled, "Config/Enable3D", "Enable3D", 0, CACHED) \
    NUMBER(Profile_GetDefault3DMode, "Config/Picture/Default3DMode", "Default3DMode", 1, CACHED) \
    NUMBER(Profile_Is3DDepthEnabledForNoMFC, "Config/Enable3dDepthForNoMFC", "Enable3dDepthForNoMFC", 0, CACHED) \
    NUMBER(Profile_IsEnlargeWidthTo720Enabled, "Config/EnlargeWidth", "EnlargeTo720", 0, UNCACHED) \
    NUMBER(Profile_IsBurnInModeEnabled, "Config/BurnInMode", "BurnInMode", 0, CACHED) \
    NUMBER(Profile_IsOverscanSupportEnabled, "Config/OverscanSupport", "OverscanSupport", 0, UNCACHED) \
    NUMBER(Profile_IsCommonVolControlEnabled, "Config/CommonVolControl", "CommVolControl", 0, CACHED) \
    NUMBER(Profile_IsDbxAudioImprovementEnabled, "Config/Sound/DBXAudioImprovement", "DBXAudioImprovement", 0, CACHED) \
    NUMBER(Profile_IsDbxAudioHideEnabled, "Config/Sound/DBXAudioImprovement", "DBXAudioHidden", 0, CACHED) \
    NUMBER(Profile_GetDbxTvAutoLevelDefaultValue, "Config/Sound/DBXAudioImprovement/AutoLevel", "AutoLevelDefaultValue", 0, UNCACHED) \
    NUMBER(Profile_GetDbxTvEffectDefaultValue, "Config/Sound/DBXAudioImprovement/Effect", "EffectDefaultValue", 0, UNCACHED) \
    NUMBER(Profile_GetDbxTvSurroundDefaultValue, "Config/Sound/DBXAudioImprovement/Surround", "SurroundDefaultValue", 0, UNCACHED) \
    NUMBER(Profile_GetSurroundModeDefaultValue, "Config/Sound/SurroundMode", "SurroundDefaultValue", 0, UNCACHED) \
    NUMBER(Profile_IsDynamicBassVisibleEnabled, "Config/Sound/DynamicBassVisible", "DynamicBassVisible", 0, CACHED) \
    NUMBER(Profile_EnableAudioAtScartout, "Config/EnableAudioAtScartout", "EnableAudioAtScartout", 0, UNCACHED) \
    NUMBER(Profile_GetInstallationBeepSupportEnabled, "Config/InstallationBeep", "InstallationBeep", 0, UNCACHED) \
    NUMBER(Profile_IsARCEnabled, "Config/CEC", "ARCEnabled", 0, CACHED) \
    NUMBER(Profile_IsShortProtectionEnabled, "Config/ShortProtection", "ShortProtection", 0, CACHED) \
    NUMBER(Profile_GetAutoTVOFFMode, "Config/AutoTVOFF", "AutoTVOFFMode", 1, CACHED) \
    NUMBER(Profile_IsPCStandbyEnabled, "Config/PcStandby", "PcStandby", 0, CACHED) \
    NUMBER(Profile_IsPCStandbyOutEnabled, "Config/PcStandby", "PcStandbyOut", 1, CACHED) \
    NUMBER(Profile_GetNoSignalTimeoutEnabled, "Config/NoSignalTimeoutEnabled", "NoSignalTimeoutEnabled", 1, CACHED) \
    NUMBER(Profile_IsPin8StandbyOutEnabled, "Config/PIN8Standby", "PIN8StandbyOut", 0, CACHED) \
    NUMBER(Profile_isDvdEmcModificationsEnabled, "Config/DvdEmcModifications", "DvdEmcModifications", 0, CACHED) \
    NUMBER(Profile_IsQuickStandbyControlEnabled, "Config/QuickStandby", "MenuControl", 0, CACHED) \
    NUMBER(Profile_GetQuickStandbyDefaultValue, "Config/QuickStandby", "DefaultValue", 0, CACHED) \
    NUMBER(Profile_isDVDScartOutEnabled, "Config/ScartOutDuringDVD", "Enable", 1, UNCACHED) \
    NUMBER(Profile_GetHDMINoSignalTimeoutEnabled, "Config/NoSignalTimeoutEnabled", "HDMINoSignalTimeoutEnabled", 0, UNCACHED) \
    NUMBER(Profile_isDvdStandbyEnabled, "Config/DVDPowerOff", "DVDPowerOff", 0, CACHED)

// Picture-control factory defaults of "Config/PictureVsSourceVsMode/<source>/<mode>":
// name, key, default (not cached).
#define PICTURE_DEFAULTS(X)                               \
    X(Profile_GetBrightnessDefault, "Brightness", 11)     \
    X(Profile_GetColourDefault, "Colour", 11)             \
    X(Profile_GetContrastDefault, "Contrast", 17)         \
    X(Profile_GetSharpnessDefault, "Sharpness", 4)        \
    X(Profile_GetHueDefault, "Hue", 0)                    \
    X(Profile_GetDynamicContrastDefault, "DynamicContrast", 0) \
    X(Profile_GetSkinToneDefault, "SkinTone", 3)          \
    X(Profile_GetRGBGainRedDefault, "RGBGainRed", 16)     \
    X(Profile_GetRGBGainGreenDefault, "RGBGainGreen", 16) \
    X(Profile_GetRGBGainBlueDefault, "RGBGainBlue", 16)

// The settings list is expanded twice, here into functions and further down into table rows, so
// section, key and default of a setting are written once. These wrappers put the profile name in
// front of the row. The first row, for example, becomes a static Profile_IsOrbelleEnabled_cache
// and an int Profile_IsOrbelleEnabled() that calls profileNumber with that cache, "swprofile",
// "Config/Picture/Orbelle", "Orbelle" and 0.
#define SW_NUMBER(...) PROFILE_DEFINE_NUMBER(PROFILE_SOFTWARE, __VA_ARGS__)
// The size is fixed in the row and is not a parameter of the function, so the caller's buffer must
// hold that many bytes: 30 for Profile_GetOrbelleString, which is 29 characters and the
// terminator. When the read fails the function returns false and supplies no substitute text.
#define SW_TEXT(...) PROFILE_DEFINE_TEXT(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_SIZED_TEXT(...) PROFILE_DEFINE_SIZED_TEXT(PROFILE_SOFTWARE, __VA_ARGS__)
// The last column decides whether a later change in the profile is seen. A CACHED number is fixed
// by its first read, while an UNCACHED row passes a null cache and reads the profile at each call.
// The cache object is defined for UNCACHED rows as well and joins the list that resetAll walks.
PICTURE_SETTINGS(SW_NUMBER, SW_TEXT, SW_SIZED_TEXT)

namespace {

// "Config/PictureVsSourceVsMode/<source>/<mode>".
void sourceModeSection(char* section, size_t size, const char* source, const char* mode) {
    // A null source or mode becomes an empty component: null and "Game" give
    // "Config/PictureVsSourceVsMode//Game". snprintf always terminates and cuts what does not fit.
    // With the 160-byte buffers used below, the fixed prefix takes 29 characters and the inner
    // slash one, which leaves 129 for source and mode together.
    snprintf(section, size, "Config/PictureVsSourceVsMode/%s/%s", source != nullptr ? source : "",
             mode != nullptr ? mode : "");
}

}  // namespace

// The answer depends on two arguments while a ProfileNumberCache holds a single number, so these
// accessors compose the path and read the profile at each call.
// Profile_GetBrightnessDefault("HDMI", "Game") reads "Brightness" in
// "Config/PictureVsSourceVsMode/HDMI/Game" and gives 11 when it is missing.
#define DEFINE_PICTURE_DEFAULT(name, key, def)                                          \
    int name(const char* source, const char* mode) {                                    \
        char section[160];                                                              \
        sourceModeSection(section, sizeof section, source, mode);                       \
        return static_cast<int>(profileReadNumber(PROFILE_SOFTWARE, section, key, def)); \
    }
PICTURE_DEFAULTS(DEFINE_PICTURE_DEFAULT)

namespace {

// Sources whose default picture mode the profile may hold; each is also its key.
const char* const kPictureModeSources[] = {"ATV", "DTV", "HDMI", "SCARTCVBS", "SCARTRGB",
                                           "PC",  "FAV", "SVideo", "YPbPr",   "DVD"};
// Colour-temperature modes by number.
const char* const kColourTempModes[] = {"Dynamic", "Natural", "Cinema", "Game", "Vandrel", "Sport"};

// Caches of the accessors written out by hand below. A cache does not record which key filled it,
// so each must serve one key only; shared between two, it would answer the second key with the
// number of the first.
ProfileNumberCache s_zoomMode, s_trickEnter, s_trickExit, s_trickThreshold, s_surroundModeControl, s_srs,
    s_cecEnabled, s_powerUpMode, s_hdmiAutoSwitch, s_vorle3DMenu;

}  // namespace

// The default picture mode of a source; 0 for a source the profile cannot name.
int Profile_GetDefaultPictureMode(const char* sourceName) {
    // strcmp below must not be given a null pointer.
    if (sourceName == nullptr) return 0;
    // The name must match an entry exactly, including case: "SVideo" is looked up, while "svideo"
    // or "USB" gives 0 without opening the profile. A caller cannot tell that 0 from a missing key
    // or a stored 0.
    for (const char* source : kPictureModeSources) {
        if (strcmp(source, sourceName) == 0)
            return static_cast<int>(profileReadNumber(PROFILE_SOFTWARE, "Config/Picture/PictureMode", sourceName, 0));
    }
    return 0;
}

// The default zoom mode: a stored 1 means mode 5, 2 means mode 2, anything else mode 1.
int Profile_GetDefaultZoomMode() {
    if (!s_zoomMode.isRead()) {
        // A missing key reads as 0 and so ends up as mode 1. The accessor's table row therefore
        // gives 1 as its default, not the 0 passed here.
        uint32_t stored = profileReadNumber(PROFILE_SOFTWARE, "Config/DefaultZoomMode", "DefaultZoomMode", 0);
        // The cache holds the translated mode, not the stored number, so later calls need no
        // translation. The possible results 5, 2 and 1 all differ from the unread mark, so one
        // read is enough.
        s_zoomMode.store(stored == 1 ? 5 : stored == 2 ? 2 : 1);
    }
    return static_cast<int>(s_zoomMode.value());
}

// Whether colour enhancement is on in a picture mode.
int Profile_GetColorEnhancementState(const char* modeName) {
    char section[128];
    // A null mode name leaves "Config/PictureVsMode/" with nothing behind it. That prefix takes 21
    // of the 127 usable characters; a mode name longer than 106 is cut.
    snprintf(section, sizeof section, "Config/PictureVsMode/%s", modeName != nullptr ? modeName : "");
    // The default is 1, so enhancement counts as on in a mode for which the profile says nothing.
    return static_cast<int>(profileReadNumber(PROFILE_SOFTWARE, section, "ColorEnhancement", 1));
}

// The default colour temperature of a source in a colour-temperature mode (unknown modes: "Dynamic").
int Profile_GetColourTempDefault(const char* sourceName, int mode) {
    // The range test has to come before the array access. Mode 2 gives "Cinema", while -1 and 6
    // both fall back to "Dynamic". The limit comes from the array itself, so a name added at its
    // end becomes valid without a change here.
    const char* modeName =
        mode >= 0 && mode < static_cast<int>(sizeof kColourTempModes / sizeof kColourTempModes[0]) ? kColourTempModes[mode]
                                                                                                  : kColourTempModes[0];
    char section[160];
    // This is the same section that the picture defaults use, here with the mode given by number:
    // "HDMI" and 3 lead to "Config/PictureVsSourceVsMode/HDMI/Game". Nothing is cached, as the
    // answer again depends on both arguments.
    sourceModeSection(section, sizeof section, sourceName, modeName);
    return static_cast<int>(profileReadNumber(PROFILE_SOFTWARE, section, "ColourTemp", 0));
}

// The backlight trick mode's enter and exit time-outs; returns the exit time-out.
int Profile_GetBacklightTrickModeTimeout(int* outEnter, int* outExit) {
    // Both time-outs are fetched even if the caller wants one, so a single call fills both caches.
    // Without profile entries the result is 30 for entering and 120 for leaving.
    int enter = profileNumber(&s_trickEnter, PROFILE_SOFTWARE, "Config/BacklightTrickMode", "EnterTimeout", 30);
    int exit = profileNumber(&s_trickExit, PROFILE_SOFTWARE, "Config/BacklightTrickMode", "ExitTimeout", 120);
    // Either pointer may be null; a caller that needs only the exit time-out can pass two nulls
    // and use the return value, as the table's probe does.
    if (outEnter != nullptr) *outEnter = enter;
    if (outExit != nullptr) *outExit = exit;
    return exit;
}

// The backlight trick mode's threshold, also stored through out.
int Profile_GetBacklightTrickModeThreshold(int* out) {
    int threshold = profileNumber(&s_trickThreshold, PROFILE_SOFTWARE, "Config/BacklightTrickMode", "Threshold", 10);
    // The pointer is optional, since the same number is returned.
    if (out != nullptr) *out = threshold;
    return threshold;
}

// The name the menus give to CEC; "CEC" when the profile has none.
bool Profile_GetCECString(char* buffer) {
    if (buffer == nullptr) return false;
    // The buffer must hold 30 bytes. The result is not cached, so the profile is read at each
    // call, and a text that cannot be read into those 30 bytes is answered by the fallback below.
    if (readProfileText(PROFILE_SOFTWARE, "Config/CEC", "CECString", buffer, 30)) return true;
    // With a non-null buffer, false does not mean that there is no text: it tells the caller that
    // the name is the built-in one. The copy takes four bytes with its terminator.
    strcpy(buffer, "CEC");
    return false;
}

// The surround-mode control, not offered with the DBX audio improvement.
int Profile_GetSurroundModeControlEnabled() {
    // This test stands before the cache, so the forced 0 is never stored and s_surroundModeControl
    // holds just the profile's own number. With the DBX setting at 1 the answer is 0 even if
    // "SurroundModeControl" is 1, and that key is not read.
    if (Profile_IsDbxAudioImprovementEnabled() != 0) return 0;
    return profileNumber(&s_surroundModeControl, PROFILE_SOFTWARE, "Config/Sound/SurroundMode", "SurroundModeControl", 0);
}

// SRS sound, not offered with the DBX audio improvement.
int Profile_IsSRSEnabled() {
    // Any non-zero DBX setting hides SRS. As with the surround control, the forced 0 stays out of
    // s_srs.
    if (Profile_IsDbxAudioImprovementEnabled() != 0) return 0;
    return profileNumber(&s_srs, PROFILE_SOFTWARE, "Config/SRSSupport", "SRSSupport", 0);
}

// CEC; always off in the diagnostics test mode.
int Profile_IsCECEnabled() {
    // The forced 0 is not written to s_cecEnabled, so when the query stops reporting test mode the
    // next call gives the profile's number again. The two accessors that follow behave
    // differently.
    if (profileIsInTestMode()) return 0;
    return profileNumber(&s_cecEnabled, PROFILE_SOFTWARE, "Config/CEC", "CECEnabled", 0);
}

// The power-up mode; 2 in the diagnostics test mode.
int Profile_GetPowerUpMode() {
    if (profileIsInTestMode()) {
        // The 2 replaces whatever the cache held. One call in test mode therefore fixes the
        // answer: later calls return 2 even when the query reports 0 again, until resetAll clears
        // the cache.
        s_powerUpMode.store(2);
        return 2;
    }
    return profileNumber(&s_powerUpMode, PROFILE_SOFTWARE, "Config/PowerUpMode", "PowerUpMode", 1);
}

// Automatic switching to an active HDMI input; off in the diagnostics test mode.
int Profile_IsHDMIAutoSwitchEnabled() {
    if (profileIsInTestMode()) {
        // The 0 is kept in the same way as the power-up mode, so switching stays off for later
        // calls although the default for a missing key is 1.
        s_hdmiAutoSwitch.store(0);
        return 0;
    }
    return profileNumber(&s_hdmiAutoSwitch, PROFILE_SOFTWARE, "Config/AutoSwitch", "HDMIAutoSwitch", 1);
}

// The 3D menu, only on 3D products.
int Profile_IsVorle3DMenuEnabled() {
    // Profile_Is3DEnabled reads "Enable3D" in the same section and has a cache of its own. While
    // it gives 0, the menu key is not read and s_vorle3DMenu stays unread.
    if (Profile_Is3DEnabled() == 0) return 0;
    return profileNumber(&s_vorle3DMenu, PROFILE_SOFTWARE, "Config/Enable3D", "EnableVorle3DMenu", 0);
}

// The accessor table of this module.
namespace {

// Second use of the settings list: each row now becomes a table entry holding the function's name
// as text, its section, key and default, and a probe. The probes are template adaptors that give
// accessors of different shapes one signature, int(char*, unsigned).
#define SW_NUMBER_ROW(...) PROFILE_NUMBER_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
// The row's size goes into the entry, and the probe turns the bool into 1 or 0. The entry's size
// matters because the probe passes only the buffer on to the accessor.
#define SW_TEXT_ROW(...) PROFILE_TEXT_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_SIZED_TEXT_ROW(...) PROFILE_SIZED_TEXT_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
// The section in these entries is a pattern, not a path: its two %s stand where the accessor puts
// source and mode. The template adaptors take accessors without such arguments, so a lambda
// supplies the probe name for both; having no captures, it converts to a plain function pointer.
#define PICTURE_DEFAULT_ROW(name, key, def)                                                                 \
    {#name, PROFILE_SOFTWARE, "Config/PictureVsSourceVsMode/%s/%s", key, PROFILE_VALUE_NUMBER, def, 0, false, \
     [](char*, unsigned) { return name(PROFILE_PROBE_NAME, PROFILE_PROBE_NAME); }},
// For accessors written by hand that take no arguments. Here def is what the accessor returns when
// the profile has no entry, which can differ from the default given to the read. Both def and
// cached are typed in separately from the function body, so a change there has to be repeated in
// the row.
#define SPECIAL_ROW(name, section, key, def, cached) \
    {#name, PROFILE_SOFTWARE, section, key, PROFILE_VALUE_NUMBER, def, 0, cached, &profileProbeNumber<name>},

// Rows for accessors with arguments carry their own lambda. The picture-mode probe passes "DTV",
// which is also the row's key, because a name outside kPictureModeSources would return 0 without
// reading. The time-out row names "ExitTimeout" and 120, since that is the number the function
// returns; its enter time-out goes out through a pointer only. Profile_GetCECString has the
// default 0 because it returns false when it falls back to "CEC".
constexpr ProfileAccessorRow kRows[] = {
    PICTURE_SETTINGS(SW_NUMBER_ROW, SW_TEXT_ROW, SW_SIZED_TEXT_ROW)
    PICTURE_DEFAULTS(PICTURE_DEFAULT_ROW)
    {"Profile_GetDefaultPictureMode", PROFILE_SOFTWARE, "Config/Picture/PictureMode", "DTV", PROFILE_VALUE_NUMBER, 0,
     0, false, [](char*, unsigned) { return Profile_GetDefaultPictureMode("DTV"); }},
    SPECIAL_ROW(Profile_GetDefaultZoomMode, "Config/DefaultZoomMode", "DefaultZoomMode", 1, true)
    {"Profile_GetColorEnhancementState", PROFILE_SOFTWARE, "Config/PictureVsMode/%s", "ColorEnhancement",
     PROFILE_VALUE_NUMBER, 1, 0, false, [](char*, unsigned) { return Profile_GetColorEnhancementState(PROFILE_PROBE_NAME); }},
    {"Profile_GetColourTempDefault", PROFILE_SOFTWARE, "Config/PictureVsSourceVsMode/%s/%s", "ColourTemp",
     PROFILE_VALUE_NUMBER, 0, 0, false,
     [](char*, unsigned) { return Profile_GetColourTempDefault(PROFILE_PROBE_NAME, PROFILE_PROBE_NUMBER); }},
    {"Profile_GetBacklightTrickModeTimeout", PROFILE_SOFTWARE, "Config/BacklightTrickMode", "ExitTimeout",
     PROFILE_VALUE_NUMBER, 120, 0, true, [](char*, unsigned) { return Profile_GetBacklightTrickModeTimeout(nullptr, nullptr); }},
    {"Profile_GetBacklightTrickModeThreshold", PROFILE_SOFTWARE, "Config/BacklightTrickMode", "Threshold",
     PROFILE_VALUE_NUMBER, 10, 0, true, [](char*, unsigned) { return Profile_GetBacklightTrickModeThreshold(nullptr); }},
    {"Profile_GetCECString", PROFILE_SOFTWARE, "Config/CEC", "CECString", PROFILE_VALUE_TEXT, 0, 30, false,
     &profileProbeText<Profile_GetCECString>},
    SPECIAL_ROW(Profile_GetSurroundModeControlEnabled, "Config/Sound/SurroundMode", "SurroundModeControl", 0, true)
    SPECIAL_ROW(Profile_IsSRSEnabled, "Config/SRSSupport", "SRSSupport", 0, true)
    SPECIAL_ROW(Profile_IsCECEnabled, "Config/CEC", "CECEnabled", 0, true)
    SPECIAL_ROW(Profile_GetPowerUpMode, "Config/PowerUpMode", "PowerUpMode", 1, true)
    SPECIAL_ROW(Profile_IsHDMIAutoSwitchEnabled, "Config/AutoSwitch", "HDMIAutoSwitch", 1, true)
    SPECIAL_ROW(Profile_IsVorle3DMenuEnabled, "Config/Enable3D", "EnableVorle3DMenu", 0, true)
};

}  // namespace

// The count is computed from the array, so it follows when a row is added. The table points at
// kRows, which has static storage and needs no release. A const object at namespace scope is
// visible to other source files only if an earlier declaration makes it extern.
const ProfileAccessorTable profilePictureAccessorTable = {"software profile picture and sound", kRows,
                                                          sizeof kRows / sizeof kRows[0]};
