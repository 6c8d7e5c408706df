// Accessors of the hardware profile "hwprofile" apart from its audio settings: board, panel,
// ports, front panel, remote control, source selection, tuners and identification.
#include "profile/ProfileAccessors.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileManager.h"

#include <cstdio>
#include <cstring>

// name, section, key, default (numbers) or size (texts), caching.
#define HARDWARE_SETTINGS(NUMBER, TEXT, SIZED_TEXT) \
    NUMBER(Profile_IsRZ12Enabled, "BoardConfig", "RZ12BoardEnabled", 0, CACHED) \
    NUMBER(Profile_IsRZ13Enabled, "BoardConfig", "RZ13BoardEnabled", 0, CACHED) \
    NUMBER(Profile_IsRZ11_3Enabled, "BoardConfig", "RZ11_3BoardEnabled", 0, CACHED) \
    NUMBER(Profile_IsRZ14Enabled, "BoardConfig", "RZ14BoardEnabled", 0, CACHED) \
    NUMBER(Profile_IsVoltageDropDetectEnabled, "BoardConfig", "VoltageDropDetect", 0, CACHED) \
    NUMBER(Profile_IsDVBT2Enabled, "BoardConfig", "DVB_T2_Enabled", 1, CACHED) \
    NUMBER(Profile_IsMpeg4Enabled, "Mpeg4", "Mpeg4", 1, CACHED) \
    NUMBER(Profile_GetNumberOfPhysicalDrives, "DVR", "NumberOfPhysicalDrives", 0, CACHED) \
    NUMBER(Profile_IsHalorimSensorEnabled, "HalorimSensor", "Enabled", 0, CACHED) \
    SIZED_TEXT(Profile_GetPanelName, "PanelConfig", "PanelName", UNCACHED) \
    NUMBER(Profile_GetPanelType, "PanelConfig", "PanelType", 0, CACHED) \
    NUMBER(Profile_GetPanelType3D, "PanelConfig", "PanelType3D", 0, CACHED) \
    NUMBER(Profile_GetGlassType3D, "GlassType3D", "GlassType3D", 1, CACHED) \
    NUMBER(Profile_GetHDMINumber, "HDMI", "Number of HDMI Connectors", 4, CACHED) \
    NUMBER(Profile_IsHDMISwapped, "HDMI", "Swap HDMI Ports", 0, UNCACHED) \
    NUMBER(Profile_EDIDPhysicalAddressPosition, "Edid", "PhysicalAddressPosition", 0, CACHED) \
    NUMBER(Profile_IsYPbPrViaVgaEnabled, "YPbPr", "YPbPrViaVga", 0, CACHED) \
    NUMBER(Profile_GetNumberOfUSB, "USBPorts", "Number", 2, CACHED) \
    NUMBER(Profile_GetUSBPowerOff, "USBPorts", "USBPowerOff", 0, CACHED) \
    NUMBER(Profile_GetTunerSourceSelectionEnabled, "SourceSelection", "TV", 1, CACHED) \
    NUMBER(Profile_IsDVDExist, "SourceSelection", "Dvd", 0, CACHED) \
    NUMBER(Profile_IsIPCameraExist, "SourceSelection", "IPCamera", 0, UNCACHED) \
    SIZED_TEXT(Profile_GetFrontPanelType, "FrontPanel", "FrontType", UNCACHED) \
    TEXT(Profile_GetLedType, "LedTypes", "LedType", 20, UNCACHED) \
    TEXT(Profile_GetLocalKeyType, "LocalKeyThresholds", "LocalKeyType", 20, CACHED) \
    SIZED_TEXT(Profile_GetRemoteControllerType, "RemoteControl", "RcType", UNCACHED) \
    SIZED_TEXT(Profile_GetVirtualRemoteControllerType, "VirtualRemoteControl", "VRcType", UNCACHED) \
    NUMBER(Profile_GetRCWakeUpKeyPattern, "RemoteControl", "WakeUpKeyPattern", 0, UNCACHED) \
    NUMBER(Profile_GetRCWakeUpKeyMask, "RemoteControl", "WakeUpKeyMask", 0, UNCACHED) \
    NUMBER(Profile_RfRemoteDiscoveryLqiThreshold, "RF_Remote_LQI", "Discovery_LQI_Threshold", 16, CACHED) \
    TEXT(Profile_GetTunerType, "TunerTypes", "TunerType", 20, CACHED) \
    SIZED_TEXT(Profile_GetModel, "Model", "Model", UNCACHED) \
    TEXT(Profile_GetProductID, "ProductId", "ProductIdStr", 200, CACHED) \
    TEXT(Profile_GetProductID2, "ProductId", "ProductIdStr2", 200, CACHED) \
    TEXT(Profile_GetHwProfileVersion, "HwProfileVersion", "Version", 20, CACHED) \
    TEXT(Profile_GetPrivateIdentifier, "PrivateIdentifier", "IdentifierString", 20, CACHED) \
    TEXT(Profile_DhcpClientId, "Internet", "DhcpClientId", 100, CACHED) \
    NUMBER(Profile_GetMemoryMapType, "MemoryMap", "MemoryMap", 1, CACHED) \
    SIZED_TEXT(Profile_GetTunerName, "Tuner", "TunerName", UNCACHED)

#define HW_NUMBER(...) PROFILE_DEFINE_NUMBER(PROFILE_HARDWARE, __VA_ARGS__)
#define HW_TEXT(...) PROFILE_DEFINE_TEXT(PROFILE_HARDWARE, __VA_ARGS__)
#define HW_SIZED_TEXT(...) PROFILE_DEFINE_SIZED_TEXT(PROFILE_HARDWARE, __VA_ARGS__)
HARDWARE_SETTINGS(HW_NUMBER, HW_TEXT, HW_SIZED_TEXT)

// Board-type controls: a number of the section named after the board type. name, key, default.
#define BOARD_CONTROLS(X)                       \
    X(Profile_GetHDMI5VCont, "HDMI_5V_CONT", 0) \
    X(Profile_GetHDMIContAonEnabled, "HDMI_5V_IS_AON", 0) \
    X(Profile_GetCIRegPin, "CI_REG_PIN", 77)     \
    X(Profile_GetCIResetPin, "CI_RESET_PIN", 78) \
    X(Profile_GetSCARTFbCont, "SCART_FB_CONT", 0) \
    X(Profile_GetSCARTSlb1Cont, "SCART_SLB1_CONT", 0) \
    X(Profile_GetSCARTSlb2Cont, "SCART_SLB2_CONT", 0) \
    X(Profile_GetSCARTContAonEnabled, "SCART_CONT_IS_AON", 0)

// Panel files: a text of the section named after the panel. name, key.
#define PANEL_FILES(X)                                 \
    X(Profile_GetPanelPqsFileName, "PanelPqsFile")     \
    X(Profile_GetPanelPqfFileName, "PanelPqfFile")     \
    X(Profile_GetPanelPquFileName, "PanelPquFile")     \
    X(Profile_GetPanelCdFileName, "ConfigSettings")    \
    X(Profile_GetPanelPnsFileName, "PanelPnsFile")

// Remote-control properties: a cached number of the section named after the remote type.
// name, key, default.
#define REMOTE_PROPERTIES(X)                          \
    X(Profile_IsRemoteControlTypePVR, "IsPvr", 0)     \
    X(Profile_IsRemoteControlTypeRF, "IsRF", 0)       \
    X(Profile_IsRemoteControlType3D, "is3D", 1)

namespace {

// The section "<parent>/<name>", with the name read from the profile first.
void composeSection(char* section, size_t size, const char* format, const char* name) {
    snprintf(section, size, format, name);
}

}  // namespace

#define DEFINE_BOARD_CONTROL(name, key, def)                                            \
    int name() {                                                                        \
        char boardType[30];                                                             \
        profileReadName(PROFILE_HARDWARE, "BoardConfig", "BoardType", boardType, sizeof boardType); \
        char section[64];                                                               \
        composeSection(section, sizeof section, "BoardConfig/%s", boardType);           \
        return static_cast<int>(profileReadNumber(PROFILE_HARDWARE, section, key, def)); \
    }
BOARD_CONTROLS(DEFINE_BOARD_CONTROL)

#define DEFINE_PANEL_FILE(name, key)                                                    \
    bool name(const char* panel, char* buffer, unsigned size) {                         \
        char section[128];                                                              \
        composeSection(section, sizeof section, "PanelConfig/%s", panel != nullptr ? panel : ""); \
        return readProfileText(PROFILE_HARDWARE, section, key, buffer, size);           \
    }
PANEL_FILES(DEFINE_PANEL_FILE)

#define DEFINE_REMOTE_PROPERTY(name, key, def)                                          \
    static ProfileNumberCache name##_cache;                                             \
    int name() {                                                                        \
        if (!name##_cache.isRead()) {                                                   \
            char rcType[30];                                                            \
            profileReadName(PROFILE_HARDWARE, "RemoteControl", "RcType", rcType, sizeof rcType); \
            char section[64];                                                           \
            composeSection(section, sizeof section, "RemoteControl/%s", rcType);        \
            name##_cache.store(profileReadNumber(PROFILE_HARDWARE, section, key, def)); \
        }                                                                               \
        return static_cast<int>(name##_cache.value());                                  \
    }
REMOTE_PROPERTIES(DEFINE_REMOTE_PROPERTY)

// The board's name; the empty text when the profile has none.
bool Profile_GetBoardName(char* buffer, unsigned size) {
    bool read = readProfileText(PROFILE_HARDWARE, "BoardConfig", "BoardName", buffer, size);
    if (!read && buffer != nullptr && size > 0) buffer[0] = '\0';
    return read;
}

namespace {

// Two numbers of a panel's section, read in one opening; returns the second.
int panelTimings(const char* panel, const char* key1, const char* key2, int* out1, int* out2) {
    char section[128];
    composeSection(section, sizeof section, "PanelConfig/%s", panel != nullptr ? panel : "");
    const char* const keys[] = {key1, key2};
    const uint32_t defaults[] = {300, 1000};
    uint32_t values[2];
    profileReadNumbers(PROFILE_HARDWARE, section, keys, defaults, values, 2);
    if (out1 != nullptr) *out1 = static_cast<int>(values[0]);
    if (out2 != nullptr) *out2 = static_cast<int>(values[1]);
    return static_cast<int>(values[1]);
}

}  // namespace

// Power-up delays of a panel: backlight after LVDS (ms) into out1, LVDS after power (us) into out2.
int Profile_GetPanelUpTimings(const char* panel, int* out1, int* out2) {
    return panelTimings(panel, "LvdsBacklightMiliSec", "PowerUpLvdsMicroSec", out1, out2);
}

// Power-down delays of a panel: LVDS after backlight (ms) into out1, power after LVDS (us) into out2.
int Profile_GetPanelDownTimings(const char* panel, int* out1, int* out2) {
    return panelTimings(panel, "BacklightLvdsMiliSec", "LvdsPowerDownMicroSec", out1, out2);
}

// The EDID file of HDMI input n.
bool Profile_GetHdmiEdidFileName(char* buffer, unsigned size, int n) {
    char key[64];
    snprintf(key, sizeof key, "Hdmi%dEdidFileName", n);
    return readProfileText(PROFILE_HARDWARE, "Edid", key, buffer, size);
}

// Whether a source is offered; sources whose name starts with "APM" never are.
int Profile_GetSourceSelection(const char* sourceName) {
    if (sourceName == nullptr || strncmp(sourceName, "APM", 3) == 0) return 0;
    return static_cast<int>(profileReadNumber(PROFILE_HARDWARE, "SourceSelection", sourceName, 0));
}

namespace {

// Each local-key reader keeps its own copy of the local key type.
ProfileTextCache s_thresholdKeyType;
ProfileTextCache s_sensingKeyType;
ProfileTextCache s_sensingParameterKeyType;

void localKeyType(ProfileTextCache& copy, char* type) {
    if (copy.copyTo(type)) return;
    type[0] = '\0';
    if (Profile_GetLocalKeyType(type)) copy.store(type, 20);
    else type[0] = '\0';
}

// A number of the section "LocalKeyThresholds/<key type>/<name read from nameKey>".
int localKeyNumber(ProfileTextCache& copy, const char* nameKey, const char* keyName, int* out) {
    char type[20];
    localKeyType(copy, type);
    char section[64];
    composeSection(section, sizeof section, "LocalKeyThresholds/%s", type);
    char secondName[20];
    profileReadName(PROFILE_HARDWARE, section, nameKey, secondName, sizeof secondName);
    char full[96];
    snprintf(full, sizeof full, "LocalKeyThresholds/%s/%s", type, secondName);
    int value = static_cast<int>(profileReadNumber(PROFILE_HARDWARE, full, keyName != nullptr ? keyName : "", 0));
    if (out != nullptr) *out = value;
    return value;
}

}  // namespace

// The ADC window of a front-panel key: low bound into outLow, high bound into outHigh (returned).
int Profile_GetLocalKeyThreshold(const char* keyName, int* outLow, int* outHigh) {
    char type[20];
    localKeyType(s_thresholdKeyType, type);
    char section[64];
    composeSection(section, sizeof section, "LocalKeyThresholds/%s", type);
    char highKey[96];
    char lowKey[96];
    snprintf(highKey, sizeof highKey, "LocalKey %s ADC High", keyName != nullptr ? keyName : "");
    snprintf(lowKey, sizeof lowKey, "LocalKey %s ADC Low", keyName != nullptr ? keyName : "");
    const char* const keys[] = {highKey, lowKey};
    const uint32_t defaults[] = {0, 0};
    uint32_t values[2];
    profileReadNumbers(PROFILE_HARDWARE, section, keys, defaults, values, 2);
    if (outHigh != nullptr) *outHigh = static_cast<int>(values[0]);
    if (outLow != nullptr) *outLow = static_cast<int>(values[1]);
    return static_cast<int>(values[0]);
}

// The sensing setting of a front-panel key; also stored through out.
int Profile_GetLocalKeySensing(const char* keyName, int* out) {
    return localKeyNumber(s_sensingKeyType, "SensingType", keyName, out);
}

// The sensing parameter of a front-panel key; also stored through out.
int Profile_GetLocalKeySensingParameter(const char* keyName, int* out) {
    return localKeyNumber(s_sensingParameterKeyType, "SensingParameters", keyName, out);
}

// The RC-5 command of a key on a remote-control model (low 8 bits; 255 when undefined).
int Profile_GetRemoteControllerCode(const char* type, const char* keyName) {
    char section[64];
    composeSection(section, sizeof section, "RemoteControl/%s", type != nullptr ? type : "");
    return static_cast<int>(profileReadNumber(PROFILE_HARDWARE, section, keyName, 255) & 0xFF);
}

// The code of a key on a virtual remote-control model (255 when undefined).
int Profile_GetVirtualRemoteControllerCode(const char* type, const char* keyName) {
    char section[64];
    composeSection(section, sizeof section, "VirtualRemoteControl/%s", type != nullptr ? type : "");
    return static_cast<int>(profileReadNumber(PROFILE_HARDWARE, section, keyName, 255));
}

namespace {
ProfileTextCache s_signalFormatRcType;
}

// 1 when the remote-control model supports a signal format, else 0.
int Profile_CheckRemoteControlSignalFormat(const char* formatName) {
    char rcType[45];
    if (!s_signalFormatRcType.copyTo(rcType)) {
        profileReadName(PROFILE_HARDWARE, "RemoteControl", "RcType", rcType, sizeof rcType);
        if (rcType[0] != '\0') s_signalFormatRcType.store(rcType, sizeof rcType);
    }
    char section[64];
    composeSection(section, sizeof section, "RemoteControl/%s", rcType);
    return profileReadNumber(PROFILE_HARDWARE, section, formatName, 0) != 0 ? 1 : 0;
}

namespace {
ProfileNumberCache s_numberOfTuners;
}

// How many tuners the front-end configuration has; read once, for whichever name comes first.
int Profile_GetNumberOfTuners(const char* tunerName) {
    if (!s_numberOfTuners.isRead()) {
        char section[64];
        composeSection(section, sizeof section, "Tuner/%s", tunerName != nullptr ? tunerName : "");
        s_numberOfTuners.store(profileReadNumber(PROFILE_HARDWARE, section, "NumberOfTuners", 1));
    }
    return static_cast<int>(s_numberOfTuners.value());
}

// The accessor table of this module.
namespace {

#define HW_NUMBER_ROW(...) PROFILE_NUMBER_ROW(PROFILE_HARDWARE, __VA_ARGS__)
#define HW_TEXT_ROW(...) PROFILE_TEXT_ROW(PROFILE_HARDWARE, __VA_ARGS__)
#define HW_SIZED_TEXT_ROW(...) PROFILE_SIZED_TEXT_ROW(PROFILE_HARDWARE, __VA_ARGS__)
#define BOARD_CONTROL_ROW(name, key, def) \
    {#name, PROFILE_HARDWARE, "BoardConfig/%s", key, PROFILE_VALUE_NUMBER, def, 0, false, &profileProbeNumber<name>},
#define PANEL_FILE_ROW(name, key)                                                                   \
    {#name, PROFILE_HARDWARE, "PanelConfig/%s", key, PROFILE_VALUE_TEXT, 0, 0, false,                  \
     [](char* text, unsigned size) { return name(PROFILE_PROBE_NAME, text, size) ? 1 : 0; }},
#define REMOTE_PROPERTY_ROW(name, key, def) \
    {#name, PROFILE_HARDWARE, "RemoteControl/%s", key, PROFILE_VALUE_NUMBER, def, 0, true, &profileProbeNumber<name>},

constexpr ProfileAccessorRow kRows[] = {
    HARDWARE_SETTINGS(HW_NUMBER_ROW, HW_TEXT_ROW, HW_SIZED_TEXT_ROW)
    BOARD_CONTROLS(BOARD_CONTROL_ROW)
    PANEL_FILES(PANEL_FILE_ROW)
    REMOTE_PROPERTIES(REMOTE_PROPERTY_ROW)
    {"Profile_GetBoardName", PROFILE_HARDWARE, "BoardConfig", "BoardName", PROFILE_VALUE_TEXT, 0, 0, false,
     &profileProbeSizedText<Profile_GetBoardName>},
    {"Profile_GetPanelUpTimings", PROFILE_HARDWARE, "PanelConfig/%s", "PowerUpLvdsMicroSec", PROFILE_VALUE_NUMBER, 1000,
     0, false, [](char*, unsigned) { return Profile_GetPanelUpTimings(PROFILE_PROBE_NAME, nullptr, nullptr); }},
    {"Profile_GetPanelDownTimings", PROFILE_HARDWARE, "PanelConfig/%s", "LvdsPowerDownMicroSec", PROFILE_VALUE_NUMBER,
     1000, 0, false, [](char*, unsigned) { return Profile_GetPanelDownTimings(PROFILE_PROBE_NAME, nullptr, nullptr); }},
    {"Profile_GetHdmiEdidFileName", PROFILE_HARDWARE, "Edid", "Hdmi%dEdidFileName", PROFILE_VALUE_TEXT, 0, 0, false,
     [](char* text, unsigned size) { return Profile_GetHdmiEdidFileName(text, size, PROFILE_PROBE_NUMBER) ? 1 : 0; }},
    {"Profile_GetSourceSelection", PROFILE_HARDWARE, "SourceSelection", "%s", PROFILE_VALUE_NUMBER, 0, 0, false,
     [](char*, unsigned) { return Profile_GetSourceSelection(PROFILE_PROBE_NAME); }},
    {"Profile_GetLocalKeyThreshold", PROFILE_HARDWARE, "LocalKeyThresholds/%s", "LocalKey %s ADC High",
     PROFILE_VALUE_NUMBER, 0, 0, false,
     [](char*, unsigned) { return Profile_GetLocalKeyThreshold(PROFILE_PROBE_NAME, nullptr, nullptr); }},
    {"Profile_GetLocalKeySensing", PROFILE_HARDWARE, "LocalKeyThresholds/%s/%s", "%s", PROFILE_VALUE_NUMBER, 0, 0,
     false, [](char*, unsigned) { return Profile_GetLocalKeySensing(PROFILE_PROBE_NAME, nullptr); }},
    {"Profile_GetLocalKeySensingParameter", PROFILE_HARDWARE, "LocalKeyThresholds/%s/%s", "%s", PROFILE_VALUE_NUMBER,
     0, 0, false, [](char*, unsigned) { return Profile_GetLocalKeySensingParameter(PROFILE_PROBE_NAME, nullptr); }},
    {"Profile_GetRemoteControllerCode", PROFILE_HARDWARE, "RemoteControl/%s", "%s", PROFILE_VALUE_NUMBER, 255, 0, false,
     [](char*, unsigned) { return Profile_GetRemoteControllerCode(PROFILE_PROBE_NAME, PROFILE_PROBE_NAME); }},
    {"Profile_GetVirtualRemoteControllerCode", PROFILE_HARDWARE, "VirtualRemoteControl/%s", "%s", PROFILE_VALUE_NUMBER,
     255, 0, false,
     [](char*, unsigned) { return Profile_GetVirtualRemoteControllerCode(PROFILE_PROBE_NAME, PROFILE_PROBE_NAME); }},
    {"Profile_CheckRemoteControlSignalFormat", PROFILE_HARDWARE, "RemoteControl/%s", "%s", PROFILE_VALUE_NUMBER, 0, 0,
     false, [](char*, unsigned) { return Profile_CheckRemoteControlSignalFormat(PROFILE_PROBE_NAME); }},
    {"Profile_GetNumberOfTuners", PROFILE_HARDWARE, "Tuner/%s", "NumberOfTuners", PROFILE_VALUE_NUMBER, 1, 0, true,
     [](char*, unsigned) { return Profile_GetNumberOfTuners(PROFILE_PROBE_NAME); }},
};

}  // namespace

const ProfileAccessorTable profileHardwareAccessorTable = {"hardware profile", kRows, sizeof kRows / sizeof kRows[0]};
