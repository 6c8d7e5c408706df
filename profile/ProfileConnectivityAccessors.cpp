// Accessors of the software profile "swprofile" for connectivity (portal, browser, HbbTV, DLNA,
// Wi-Fi, network remote control), the media browser and the customer the product is built for.
#include "profile/ProfileAccessors.h"
#include "profile/ProfileHelper.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// name, section, key, default (numbers) or size (texts), caching.
#define CONNECTIVITY_SETTINGS(NUMBER, TEXT, SIZED_TEXT) \
    TEXT(Profile_GetStartUrl, "Config/StartUrl", "StartUrl", 255, UNCACHED) \
    TEXT(Profile_GetCustomerIplayerCertificate, "Config/Customer/IplayerCertificate", "IplayerCertificate", 255, CACHED) \
    NUMBER(Profile_IsPureIPModeEnabled, "Config/PureIPMode", "PureIPMode", 0, CACHED) \
    SIZED_TEXT(Profile_GetSpeedTestUrl, "Config/SpeedTestUrl", "Url", UNCACHED) \
    SIZED_TEXT(Profile_GetVirtualRemoteAllowedNetworks, "Config/Connectivity/VirtualRemote", "AllowedNetworks", UNCACHED) \
    NUMBER(Profile_GetNetworkRemoteDiscoveryPort, "Config/Connectivity/NetworkRemote", "DiscoveryPort", 4950, UNCACHED) \
    NUMBER(Profile_GetNetworkRemoteTextPort, "Config/Connectivity/NetworkRemote", "TextPort", 4660, UNCACHED) \
    NUMBER(Profile_IsMhpEnabled, "Config/Mhp", "Active", 0, CACHED) \
    NUMBER(Profile_IsAutoBrowserRecoverSupportEnabled, "Config/AutoBrowserRecoverOnFailure", "AutoRecover", 0, CACHED) \
    NUMBER(Profile_IsUSBStreamPlayerSupportEnabled, "Config/USBStreamPlayerSupport", "USBStreamPlayerSupport", 0, CACHED) \
    NUMBER(Profile_GetUseProductionCredentialsEnabled, "Config/UseProductionCredentials", "UseProductionCredentials", 0, UNCACHED) \
    NUMBER(Profile_GetIPCameraVendorListSize, "Config/Connectivity/IPCameraList", "VendorCount", 0, UNCACHED) \
    TEXT(Profile_GetNetflixModelName, "Config/Connectivity/Netflix", "ModelName", 255, UNCACHED) \
    NUMBER(Profile_IsGracenoteEnabled, "Config/Connectivity/GracenoteSupport", "GracenoteSupport", 0, UNCACHED) \
    NUMBER(Profile_IsLoggingEnabled, "Config/Connectivity/Logging", "Active", 0, UNCACHED) \
    NUMBER(Profile_IsUsbAutoPlayEnabled, "Config/MediaBrowser", "UsbAutoPlay", 0, UNCACHED) \
    NUMBER(Profile_IsMediaBrowserEnabled, "Config/MediaBrowser", "MediaBrowserEnabled", 1, CACHED) \
    NUMBER(Profile_IsThumbnailsEnabled, "Config/MediaBrowser", "ThumbnailsEnabled", 1, CACHED) \
    NUMBER(Profile_IsZoomModeSupportEnabled, "Config/MediaBrowser", "ZoomModeSupportEnabled", 0, CACHED) \
    NUMBER(Profile_IsAutoMoviePreviewEnabled, "Config/MediaBrowser", "AutoMoviePreviewEnabled", 0, CACHED) \
    NUMBER(Profile_IsMediaBrowserDisableBannerInLoop, "Config/MediaBrowser", "DisableBannerInLoop", 0, CACHED) \
    NUMBER(Profile_IsMediaFileScanOnUsbConnectionEnabled, "Config/MediaBrowser", "MediaFileScanOnUsbConnectionEnabled", 0, CACHED) \
    NUMBER(Profile_IsMediaBrowserDIVXDRMRegistrationEnabled, "Config/MediaBrowser", "DIVXDRMRegistration", 0, CACHED) \
    NUMBER(Profile_IsMediaBrowserDRMRegistrationEnabled, "Config/MediaBrowser", "DRMRegistration", 0, CACHED) \
    NUMBER(Profile_IsMediaBrowserDivxEnabled, "Config/MediaBrowser", "DivxEnabled", 0, CACHED) \
    NUMBER(Profile_IsMediaBrowserDivxPlusHDEnabled, "Config/MediaBrowser", "DivxPlusHDEnabled", 0, CACHED) \
    NUMBER(Profile_IsMediaBrowserWmaEnabled, "Config/MediaBrowser", "WmaEnabled", 1, CACHED) \
    NUMBER(Profile_IsMediaBrowserWmvEnabled, "Config/MediaBrowser", "WmvEnabled", 1, CACHED) \
    NUMBER(Profile_IsMediaBrowserXVidEnabled, "Config/MediaBrowser", "XVidEnabled", 1, CACHED) \
    NUMBER(Profile_IsMediaBrowserMenuEnabled, "Config/MediaBrowser", "MenuEnabled", 0, CACHED) \
    NUMBER(Profile_IsMediaBrowserFlashSWFSupportEnabled, "Config/MediaBrowser", "FlashSWFSupport", 0, CACHED) \
    NUMBER(Profile_IsMediaBrowserJpegSlideShowFadeInOutEnabled, "Config/MediaBrowser", "JpegSlideShowFadeInOut", 0, CACHED) \
    NUMBER(Profile_IsMediaBrowserStageCraftAutoTest, "Config/MediaBrowser", "StageCraftAutoTest", 0, CACHED) \
    NUMBER(Profile_GetAudioPlayEnabled, "Config/MediaBrowser/AudioPlayEnabled", "AudioPlayEnabled", 0, UNCACHED) \
    NUMBER(Profile_GetVideoPlayEnabled, "Config/MediaBrowser/VideoPlayEnabled", "VideoPlayEnabled", 0, UNCACHED)

// Features behind the connectivity switch: name, section, key, default, caching.
#define CONNECTIVITY_FEATURES(X) \
    X(Profile_GetMybutton1YoutubeEnabled, "Config/Connectivity/Mybutton1YoutubeEnabled", "Mybutton1YoutubeEnabled", 0, CACHED) \
    X(Profile_GetVirtualRemoteSupportEnabled, "Config/Connectivity/VirtualRemote", "VirtualRemote", 0, CACHED) \
    X(Profile_IsIPlayerEnabled, "Config/Connectivity/IPlayer", "Active", 0, CACHED) \
    X(Profile_GetPortalMode, "Config/Connectivity/Portal", "PortalMode", 0, CACHED) \
    X(Profile_IsHbbTvEnabled, "Config/Connectivity/HbbTv", "Active", 0, CACHED) \
    X(Profile_IsUsbNetEnabled, "Config/Connectivity/UsbNet", "UsbNet", 0, CACHED) \
    X(Profile_IsWiFiEnabled, "Config/Connectivity/Wifi", "Wifi", 0, CACHED) \
    X(Profile_IsOpenBrowserEnabled, "Config/Connectivity/OpenBrowser", "Active", 0, CACHED) \
    X(Profile_IsSmoothStreamingEnabled, "Config/Connectivity/SmoothStreaming", "SmoothStreamingEnabled", 0, CACHED) \
    X(Profile_IsInternetLockEnabled, "Config/Connectivity/InternetLock", "InternetLockEnabled", 0, UNCACHED) \
    X(Profile_GetVirtualMouseSupportEnabled, "Config/Connectivity/VirtualMouse", "VirtualMouse", 0, UNCACHED) \
    X(Profile_IsWiFiDirectEnabled, "Config/Connectivity/Wifi", "WifiDirect", 0, UNCACHED) \
    X(Profile_IsWiFiWPSEnabled, "Config/Connectivity/Wifi", "WPS", 0, UNCACHED) \
    X(Profile_OnlyWiFiEnabled, "Config/Connectivity/Wifi", "OnlyWifi", 0, UNCACHED) \
    X(Profile_IsPortalMenuEnabled, "Config/Connectivity/Portal", "MenuEnabled", 0, CACHED)

// Displayable file extensions: name, section; the key is the extension (number, 0, not cached).
#define FILE_EXTENSIONS(X)                                                                                   \
    X(Profile_IsMediaBrowserAudioFileExtEnabled, "Config/MediaBrowser/displayable_audio_file_extension")     \
    X(Profile_IsMediaBrowserPhotoFileExtEnabled, "Config/MediaBrowser/displayable_photo_file_extension")     \
    X(Profile_IsMediaBrowserVideoFileExtEnabled, "Config/MediaBrowser/displayable_video_file_extension")     \
    X(Profile_IsMediaBrowserSubtitleFileExtEnabled, "Config/MediaBrowser/displayable_subtitle_file_extension") \
    X(Profile_IsMediaBrowserRecordFileExtEnabled, "Config/MediaBrowser/displayable_record_file_extension")

// Services this receiver never offers.
#define ALWAYS_OFF(X)                        \
    X(Profile_IsSkypeEnabled)                \
    X(Profile_IsMaxdomeEnabled)              \
    X(Profile_IsNetflixEnabled)              \
    X(Profile_IsSkypeForMidConfigDisabled)   \
    X(Profile_IsNowtilusEnabled)             \
    X(Profile_IsTurkcellEnabled)             \
    X(Profile_IsTopfunEnabled)               \
    X(Profile_IsAntixEnabled)

#define SW_NUMBER(...) PROFILE_DEFINE_NUMBER(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_TEXT(...) PROFILE_DEFINE_TEXT(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_SIZED_TEXT(...) PROFILE_DEFINE_SIZED_TEXT(PROFILE_SOFTWARE, __VA_ARGS__)
CONNECTIVITY_SETTINGS(SW_NUMBER, SW_TEXT, SW_SIZED_TEXT)

#define DEFINE_CONNECTIVITY_FEATURE(name, section, key, def, caching)                                \
    static ProfileNumberCache name##_cache;                                                         \
    int name() {                                                                                    \
        if (Profile_GetConnectivityEnabled() == 0) return 0;                                        \
        return profileNumber(PROFILE_##caching ? &name##_cache : nullptr, PROFILE_SOFTWARE, section, key, def); \
    }
CONNECTIVITY_FEATURES(DEFINE_CONNECTIVITY_FEATURE)

#define DEFINE_FILE_EXTENSION(name, section) \
    int name(const char* extension) { return static_cast<int>(profileReadNumber(PROFILE_SOFTWARE, section, extension, 0)); }
FILE_EXTENSIONS(DEFINE_FILE_EXTENSION)

#define DEFINE_ALWAYS_OFF(name) \
    int name() { return 0; }
ALWAYS_OFF(DEFINE_ALWAYS_OFF)

// The customer name set at run time; when not empty it replaces the profile's.
char customer_name_value[20];

namespace {

// Customers whose features the profile decides; for all others they are fixed.
const char* const kSpecialCustomers[] = {"BRAVELL",      "TORQUENTA", "KELMORA",      "GRUVA",           "VORLE",
                                         "QUIRAN",       "MORBEL",    "LUNDIK",       "ZOOR",            "TRIVANEXO",
                                         "VN MERIVANCA", "DRELLO HARNWICK", "HOTEL", "BORKANE",         "LOVRI",
                                         "OSKUN",        "VANDU",     "FERRIM",       "TAMU"};

ProfileNumberCache s_specialCustomer, s_recordingEncryptionMode, s_connectivity, s_dlnaDmr, s_dlnaDmp, s_dlnaCtt,
    s_dmrSetSpeed, s_dmrTrickMode, s_testtoolSocket, s_divxModelId;

// The run-time customer name is one of the caches a test starts again from.
class CustomerNameOverride : public ProfileCacheEntry {
    void reset() override { memset(customer_name_value, 0, sizeof customer_name_value); }
} s_customerNameOverride;

}  // namespace

// Replaces the profile's customer name for the rest of the run (at most 19 characters kept).
void Profile_SetCustomerName(const char* name) {
    if (name == nullptr) name = "";
    size_t length = strnlen(name, sizeof customer_name_value - 1);
    memcpy(customer_name_value, name, length);
    customer_name_value[length] = '\0';
}

// The customer name in upper case, from the run-time override or the profile.
bool Profile_GetCustomerName(char* buffer) {
    if (buffer == nullptr) return false;
    bool found;
    if (customer_name_value[0] != '\0') {
        memcpy(buffer, customer_name_value, strlen(customer_name_value) + 1);
        found = true;
    } else {
        found = readProfileText(PROFILE_SOFTWARE, "Config/Customer/Name", "Name", buffer, 255);
    }
    size_t length = strnlen(buffer, 255);
    for (size_t i = 0; i < length; ++i) buffer[i] = static_cast<char>(toupper(static_cast<unsigned char>(buffer[i])));
    return found;
}

// 1 for a customer of the special-customer list, else 0; decided once.
int isSpecialCustomer() {
    if (!s_specialCustomer.isRead()) {
        char name[256] = {};
        Profile_GetCustomerName(name);
        uint32_t special = 0;
        for (const char* customer : kSpecialCustomers)
            if (strcmp(name, customer) == 0) special = 1;
        s_specialCustomer.store(special);
    }
    return static_cast<int>(s_specialCustomer.value());
}

// 1 for the customer PULMO and its variants (names starting with "PULMO").
int Profile_IsCustomerPULMO() {
    char name[256] = {};
    Profile_GetCustomerName(name);
    return strncmp(name, "PULMO", 5) == 0 ? 1 : 0;
}

// How recordings are encrypted: 2 for ordinary customers, else 1 or 2 as the profile says (0 otherwise).
int Profile_GetRecordingEncryptionMode() {
    if (isSpecialCustomer() == 0) return 2;
    int mode = profileNumber(&s_recordingEncryptionMode, PROFILE_SOFTWARE, "Config/Pvr", "RecordingEncryptionMode", 0);
    return mode == 1 ? 1 : mode == 2 ? 2 : 0;
}

// The master switch of network features; never with the small memory map.
int Profile_GetConnectivityEnabled() {
    if (Profile_GetMemoryMapType() == 0) return 0;
    return profileNumber(&s_connectivity, PROFILE_SOFTWARE, "Config/Connectivity", "Connectivity", 0);
}

namespace {

// A DLNA feature: off without connectivity, on for ordinary customers, else as the profile says.
int dlnaFeature(ProfileNumberCache& cache, const char* key) {
    if (Profile_GetConnectivityEnabled() == 0) return 0;
    if (isSpecialCustomer() == 0) return 1;
    return profileNumber(&cache, PROFILE_SOFTWARE, "Config/Connectivity/Dlna", key, 0);
}

// A renderer test feature: only with connectivity and the DLNA renderer.
int rendererFeature(ProfileNumberCache& cache, const char* key) {
    if (Profile_GetConnectivityEnabled() == 0 || Profile_IsDlnaDmrEnabled() == 0) return 0;
    return profileNumber(&cache, PROFILE_SOFTWARE, "Config/Connectivity/Dlna", key, 0);
}

}  // namespace

// The DLNA renderer.
int Profile_IsDlnaDmrEnabled() { return dlnaFeature(s_dlnaDmr, "Dmr"); }

// The DLNA player.
int Profile_IsDlnaDmpEnabled() { return dlnaFeature(s_dlnaDmp, "Dmp"); }

// The DLNA certification test mode of the renderer.
int Profile_IsDlnaCttTestEnabled() { return rendererFeature(s_dlnaCtt, "DlnaCttTest"); }

// Set-speed trick modes of the renderer.
int Profile_IsDMRTrickModeSetSpeedEnabled() { return rendererFeature(s_dmrSetSpeed, "DmrTrickModeSetSpeed"); }

// Trick modes of the renderer.
int Profile_IsDMRTrickModeEnabled() { return rendererFeature(s_dmrTrickMode, "DmrTrickMode"); }

// Follow-TV (the live programme on a second screen): needs connectivity and the tuner source.
int Profile_IsFollowTvEnabled() {
    if (Profile_GetConnectivityEnabled() == 0 || Profile_GetTunerSourceSelectionEnabled() == 0) return 0;
    if (isSpecialCustomer() == 0) return 1;
    return static_cast<int>(profileReadNumber(PROFILE_SOFTWARE, "Config/Connectivity/FollowTv", "FollowTvEnabled", 0));
}

// Playback through the renderer for follow-TV.
int Profile_IsFollowTvDmrPlaybackEnabled() {
    if (Profile_GetConnectivityEnabled() == 0) return 0;
    if (isSpecialCustomer() == 0) return 1;
    if (Profile_IsFollowTvEnabled() == 0) return 0;
    return static_cast<int>(
        profileReadNumber(PROFILE_SOFTWARE, "Config/Connectivity/FollowTv", "FollowTvDmrPlaybackSupport", 0));
}

// Wireless display, only with the Wi-Fi kind 2.
int Profile_GetWirelessDisplaySupport() {
    if (Profile_GetConnectivityEnabled() == 0 || Profile_IsWiFiEnabled() != 2) return 0;
    return static_cast<int>(profileReadNumber(PROFILE_SOFTWARE, "Config/Connectivity/WirelessDisplaySupport",
                                              "WirelessDisplaySupport", 0));
}

// The DRM kit, present whenever connectivity is.
int Profile_IsDiscretixDrmEnabled() { return Profile_GetConnectivityEnabled() != 0 ? 1 : 0; }

// The test tool's socket, which the virtual remote also opens.
int Profile_GetTesttoolSocketSupportEnabled() {
    if (!s_testtoolSocket.isRead()) {
        uint32_t socket = profileReadNumber(PROFILE_SOFTWARE, "Config/TesttoolSocket", "TesttoolSocket", 0);
        if (socket == 0) socket = static_cast<uint32_t>(Profile_GetVirtualRemoteSupportEnabled());
        s_testtoolSocket.store(socket);
    }
    return static_cast<int>(s_testtoolSocket.value());
}

// The name of IP camera vendor index (up to 249 characters).
bool Profile_GetIPCameraVendor(int index, char* buffer) {
    char section[96];
    snprintf(section, sizeof section, "Config/Connectivity/IPCameraList/%d", index);
    return readProfileText(PROFILE_SOFTWARE, section, "Name", buffer, 250);
}

// The RTSP path of IP camera vendor index (up to 255 characters).
bool Profile_GetIPCameraVendorRTSP(int index, char* buffer) {
    char section[96];
    snprintf(section, sizeof section, "Config/Connectivity/IPCameraList/%d", index);
    return readProfileText(PROFILE_SOFTWARE, section, "Path", buffer, 256);
}

// The DivX model id of the product's model.
int Profile_GetDivxModelID() {
    if (!s_divxModelId.isRead()) {
        char model[20];
        profileReadName(PROFILE_SOFTWARE, "Config/MediaBrowser/divx_model_id", "Model", model, sizeof model);
        char section[96];
        snprintf(section, sizeof section, "Config/MediaBrowser/divx_model_id/%s/", model);
        s_divxModelId.store(profileReadNumber(PROFILE_SOFTWARE, section, "ID", 6640));
    }
    return static_cast<int>(s_divxModelId.value());
}

// The accessor table of this module.
namespace {

#define SW_NUMBER_ROW(...) PROFILE_NUMBER_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_TEXT_ROW(...) PROFILE_TEXT_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_SIZED_TEXT_ROW(...) PROFILE_SIZED_TEXT_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define FILE_EXTENSION_ROW(name, section)                                        \
    {#name, PROFILE_SOFTWARE, section, "%s", PROFILE_VALUE_NUMBER, 0, 0, false, \
     [](char*, unsigned) { return name(PROFILE_PROBE_NAME); }},
#define ALWAYS_OFF_ROW(name) {#name, PROFILE_SOFTWARE, "", "", PROFILE_VALUE_NUMBER, 0, 0, false, &profileProbeNumber<name>},
#define SPECIAL_ROW(name, section, key, def, cached) \
    {#name, PROFILE_SOFTWARE, section, key, PROFILE_VALUE_NUMBER, def, 0, cached, &profileProbeNumber<name>},

constexpr ProfileAccessorRow kRows[] = {
    CONNECTIVITY_SETTINGS(SW_NUMBER_ROW, SW_TEXT_ROW, SW_SIZED_TEXT_ROW)
    CONNECTIVITY_FEATURES(SW_NUMBER_ROW)
    FILE_EXTENSIONS(FILE_EXTENSION_ROW)
    ALWAYS_OFF(ALWAYS_OFF_ROW)
    {"Profile_GetCustomerName", PROFILE_SOFTWARE, "Config/Customer/Name", "Name", PROFILE_VALUE_TEXT, 0, 255, false,
     &profileProbeText<Profile_GetCustomerName>},
    SPECIAL_ROW(isSpecialCustomer, "Config/Customer/Name", "Name", 0, true)
    SPECIAL_ROW(Profile_IsCustomerPULMO, "Config/Customer/Name", "Name", 0, false)
    SPECIAL_ROW(Profile_GetRecordingEncryptionMode, "Config/Pvr", "RecordingEncryptionMode", 2, true)
    SPECIAL_ROW(Profile_GetConnectivityEnabled, "Config/Connectivity", "Connectivity", 0, true)
    SPECIAL_ROW(Profile_IsDlnaDmrEnabled, "Config/Connectivity/Dlna", "Dmr", 0, true)
    SPECIAL_ROW(Profile_IsDlnaDmpEnabled, "Config/Connectivity/Dlna", "Dmp", 0, true)
    SPECIAL_ROW(Profile_IsDlnaCttTestEnabled, "Config/Connectivity/Dlna", "DlnaCttTest", 0, true)
    SPECIAL_ROW(Profile_IsDMRTrickModeSetSpeedEnabled, "Config/Connectivity/Dlna", "DmrTrickModeSetSpeed", 0, true)
    SPECIAL_ROW(Profile_IsDMRTrickModeEnabled, "Config/Connectivity/Dlna", "DmrTrickMode", 0, true)
    SPECIAL_ROW(Profile_IsFollowTvEnabled, "Config/Connectivity/FollowTv", "FollowTvEnabled", 0, false)
    SPECIAL_ROW(Profile_IsFollowTvDmrPlaybackEnabled, "Config/Connectivity/FollowTv", "FollowTvDmrPlaybackSupport", 0,
                false)
    SPECIAL_ROW(Profile_GetWirelessDisplaySupport, "Config/Connectivity/WirelessDisplaySupport",
                "WirelessDisplaySupport", 0, false)
    SPECIAL_ROW(Profile_IsDiscretixDrmEnabled, "Config/Connectivity", "Connectivity", 0, true)
    SPECIAL_ROW(Profile_GetTesttoolSocketSupportEnabled, "Config/TesttoolSocket", "TesttoolSocket", 0, true)
    {"Profile_GetIPCameraVendor", PROFILE_SOFTWARE, "Config/Connectivity/IPCameraList/%d", "Name", PROFILE_VALUE_TEXT,
     0, 250, false, [](char* text, unsigned) { return Profile_GetIPCameraVendor(PROFILE_PROBE_NUMBER, text) ? 1 : 0; }},
    {"Profile_GetIPCameraVendorRTSP", PROFILE_SOFTWARE, "Config/Connectivity/IPCameraList/%d", "Path",
     PROFILE_VALUE_TEXT, 0, 256, false,
     [](char* text, unsigned) { return Profile_GetIPCameraVendorRTSP(PROFILE_PROBE_NUMBER, text) ? 1 : 0; }},
    SPECIAL_ROW(Profile_GetDivxModelID, "Config/MediaBrowser/divx_model_id/%s/", "ID", 6640, true)
};

}  // namespace

const ProfileAccessorTable profileConnectivityAccessorTable = {"software profile connectivity and media browser",
                                                               kRows, sizeof kRows / sizeof kRows[0]};
