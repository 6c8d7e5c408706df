// Accessors of the software profile "swprofile" for reception, recording, the hotel mode,
// software identity and update servers, and system switches.
#include "profile/ProfileAccessors.h"
#include "profile/ProfileHelper.h"

#include <cstdio>
#include <map>
#include <string>

// name, section, key, default (numbers) or size (texts), caching.
#define SYSTEM_SETTINGS(NUMBER, TEXT, SIZED_TEXT) \
    NUMBER(Profile_IsSaorviewSupportEnabled, "Config/SaorviewSupport", "SaorviewSupport", 0, CACHED) \
    NUMBER(Profile_GetTestMenuPin, "Config/TestMenu", "Pin", 7250913, CACHED) \
    NUMBER(Profile_GetHiddenConfigurationCode, "Config/HiddenConfiguration", "Code", 4093, UNCACHED) \
    NUMBER(Profile_IsFirstTimeInstallationEnabled, "Config/FirstTimeInstallation", "Enabled", 1, UNCACHED) \
    NUMBER(Profile_GetRemoteKeyAnswerTimeout, "Config/RemoteKeyPress", "AnswerTimeoutMs", 3000, UNCACHED) \
    NUMBER(Profile_IsPATSupportEnabled, "Config/Teletext", "PATSupportEnabled", 0, CACHED) \
    NUMBER(Profile_GetCountry, "Config/Country", "Country", 4, CACHED) \
    NUMBER(Profile_GetLanguage, "Config/Language", "Language", 1, CACHED) \
    NUMBER(Profile_GetCableSupportEnabled, "Config/CableSupport", "CableSupport", 0, CACHED) \
    NUMBER(Profile_GetAnalogSupportEnabled, "Config/AnalogSupport", "AnalogSupport", 1, UNCACHED) \
    NUMBER(Profile_GetIPTVSupportEnabled, "Config/IPTVSupport", "IPTVSupport", 0, CACHED) \
    NUMBER(Profile_GetHotelTVSupportEnabled, "Config/IPTVSupport/HotelTVSupport", "HotelTVSupport", 0, CACHED) \
    NUMBER(Profile_GetServiceListCloningEnabled, "Config/ServiceListCloning", "ServiceListCloning", 0, CACHED) \
    NUMBER(Profile_GetMotorOptionSupportforSatelliteEnabled, "Config/MotorSupport", "MotorSupport", 0, CACHED) \
    NUMBER(Profile_GetActiveAntennaEnabled, "Config/ActiveAntenna", "ActiveAntenna", 0, CACHED) \
    NUMBER(Profile_IsLcnEnabled, "Config/Lcn", "Lcn", 1, CACHED) \
    NUMBER(Profile_IsStbySearchEnabled, "Config/StbySearch", "StbySearch", 0, CACHED) \
    NUMBER(Profile_GetDefaultStdbySearch, "Config/DefaultStdbySearch", "DefaultStdbySearch", 0, CACHED) \
    NUMBER(Profile_GetEpgType, "Config/EpgType", "EpgType", 2, CACHED) \
    NUMBER(Profile_IsMultiTunerEnabled, "Config/MultiTuner", "MultiTuner", 0, CACHED) \
    NUMBER(Profile_IsTwinTunerEnabled, "Config/TwinTuner", "TwinTuner", 0, UNCACHED) \
    NUMBER(Profile_GetFmRadioCountry, "Config/FmRadioCountry", "country", 1, CACHED) \
    NUMBER(Profile_IsUSBCloningEnabled, "Config/USBCloning", "USBCloning", 0, CACHED) \
    NUMBER(Profile_IsDictionaryMultiLanguageEnabled, "Config/DictionaryMultiLanguage", "DictionaryMultiLanguage", 0, CACHED) \
    NUMBER(Profile_GetGCCCountryEnabled, "Config/GCCCountrySupport", "GCCCountrySupport", 0, CACHED) \
    NUMBER(Profile_IsNordigEnabled, "Config/Nordig", "Nordig", 0, CACHED) \
    NUMBER(Profile_IsTerrestrialTunerEnabled, "Config/TerrestrialTuner", "TerrestrialTuner", 0, CACHED) \
    NUMBER(Profile_IsBackgroundSearchEnabled, "BackgroundSearch", "BackgroundSearch", 0, CACHED) \
    NUMBER(Profile_IsChannelListOptionEnabled, "ChannelListOption", "ChannelListOption", 0, CACHED) \
    NUMBER(Profile_IsFTALimitEnabled, "FTALimit", "FTALimit", 0, CACHED) \
    NUMBER(Profile_IsOtherModeSupportEnabled, "OtherModeSupport", "OtherModeSupport", 0, CACHED) \
    NUMBER(Profile_IsVideoPlaybackEnabled, "VideoPlayback", "VideoPlayback", 0, CACHED) \
    NUMBER(Profile_GetNumberOfPrimers, "Config/Primer", "NumberOfPrimers", 0, CACHED) \
    NUMBER(Profile_IsHDFilterEnabled, "Config/ChannelList", "HDFilter", 0, CACHED) \
    NUMBER(Profile_GetEpgDayMode, "Config/EpgType", "EpgDayMode", 8, UNCACHED) \
    NUMBER(Profile_IsDeleteAndMoveUpEnabled, "Config/ChannelList", "DeleteAndMoveUpSupport", 0, CACHED) \
    NUMBER(Profile_IsSDTServiceAdditionAllowed, "Config/SDTServiceAddition", "SDTServiceAddition", 0, UNCACHED) \
    NUMBER(Profile_IsAutozapEnabled, "Config/AutozapEnabled", "AutozapEnabled", 0, CACHED) \
    NUMBER(Profile_IsZiggoSupportEnabled, "Config/ZiggoSupport", "ZiggoSupportDefaultValue", 0, UNCACHED) \
    TEXT(Profile_GetMHEGIdentifier, "MHEG", "IdentifierString", 20, CACHED) \
    NUMBER(Profile_GetSatelliteSupportEnabled, "Config/SatelliteSupport", "SatelliteSupport", 0, CACHED) \
    NUMBER(Profile_IsSatcoDXEnabled, "Config/SatelliteSupport", "SatcoDX", 0, CACHED) \
    NUMBER(Profile_GetDsmartSupportEnabled, "Config/SatelliteSupport", "DsmartSupport", 0, CACHED) \
    NUMBER(Profile_GetAstraHDSupportEnabled, "Config/SatelliteSupport", "AstraHDSupport", 0, CACHED) \
    NUMBER(Profile_GetTKGSSupportEnabled, "Config/SatelliteSupport", "TurksatSupport", 0, CACHED) \
    NUMBER(Profile_IsTkgstTestEnabled, "Config/SatelliteSupport", "EnableTkgstTest", 0, CACHED) \
    NUMBER(Profile_GetOrfSupportEnabled, "Config/SatelliteSupport", "OrfSupport", 0, CACHED) \
    NUMBER(Profile_GetOrvantixSupportEnabled, "Config/SatelliteSupport", "OrvantixSupport", 0, CACHED) \
    NUMBER(Profile_GetFransatSupportEnabled, "Config/SatelliteSupport", "FransatSupport", 0, CACHED) \
    NUMBER(Profile_GetFastScanSupportEnabled, "Config/SatelliteSupport", "FastScanSupport", 0, UNCACHED) \
    TEXT(Profile_GetTurksatProfile, "Config/SatelliteSupport/TurksatProfile", "TurksatProfile", 255, UNCACHED) \
    NUMBER(Profile_GetRecordingEncryptionType, "Config/Pvr", "RecordingEncryptionType", 0, CACHED) \
    NUMBER(Profile_IsPVRPartitionFormatTypeCheckEnabled, "Config/Pvr", "PVRPartitionFormatTypeCheck", 0, CACHED) \
    NUMBER(Profile_IsExternalHarddiskEnabled, "Config/Pvr", "ExternalHarddisk", 0, CACHED) \
    NUMBER(Profile_IsPVRFeaturesEnabled, "Config/Pvr", "PVRFeatures", 0, CACHED) \
    NUMBER(Profile_IsAutoTimeshiftEnabled, "Config/Pvr", "AutoTimeshift", 0, CACHED) \
    NUMBER(Profile_GetAutoTimeshiftDelaySeconds, "Config/Pvr", "AutoTimeshiftDelaySeconds", 0, CACHED) \
    TEXT(Profile_GetPvrRecordingsPathSuffix, "Config/Pvr", "PvrRecordingsPathSuffix", 30, CACHED) \
    TEXT(Profile_GetMovieDatabaseHost, "Config/MovieDatabase", "Host", 255, UNCACHED) \
    TEXT(Profile_GetMovieDatabaseKey, "Config/MovieDatabase", "ApiKey", 64, UNCACHED) \
    TEXT(Profile_GetRecordingKeyPattern, "Config/Pvr", "RecordingKeyPattern", 33, CACHED) \
    NUMBER(Profile_IsRetentionLimitEnabled, "Config/Pvr", "RetentionLimit", 0, UNCACHED) \
    NUMBER(Profile_IsCopyNeverEnabled, "Config/Pvr", "CopyNever", 0, UNCACHED) \
    NUMBER(Profile_IsHotelModeEnabled, "Config/HotelTv", "HotelMode", 1, CACHED) \
    NUMBER(Profile_GetHotelModeStartupPosition, "Config/HotelTv", "HotelModeStartupPosition", 0, UNCACHED) \
    NUMBER(Profile_GetNoSignalCounterValue, "Config/HotelTv", "HotelModeNoSignalOSDCounter", 5, UNCACHED) \
    NUMBER(Profile_IsTimeFromNTPEnabled, "Config/HotelTv", "TimeFromNTPServer", 0, UNCACHED) \
    NUMBER(Profile_IsSimpleHotelClockEnabled, "Config/HotelTv", "SimpleHotelClock", 0, UNCACHED) \
    NUMBER(Profile_IsCustomChannelListEnabled, "Config/HotelTv", "CustomChannelList", 0, UNCACHED) \
    NUMBER(Profile_IsOverrideSwVersionEnabled, "Software/OverrideVersion", "OverrideMode", 1, CACHED) \
    TEXT(Profile_GetSwVersionNumber, "Software/OverrideVersion", "VersionNumber", 20, CACHED) \
    TEXT(Profile_GetSwVersionPostfix, "Software/CustomerPostfix", "SwLabelPostfix", 20, CACHED) \
    NUMBER(Profile_GetModelId, "Oad/ModelId", "Id", 0, CACHED) \
    TEXT(Profile_GetDcfName, "Oad/DcfName", "Name", 20, CACHED) \
    TEXT(Profile_GetOui, "Oad/Oui", "Id", 20, CACHED) \
    TEXT(Profile_GetSwProfileVersion, "SwProfileVersion", "Version", 20, CACHED) \
    NUMBER(Profile_IsApplicationVersionActive, "Config/ApplicationVersion", "ApplicationVersionActive", 1, UNCACHED) \
    NUMBER(Profile_IsTestToolEnabled, "Config/Test", "Testtool", 1, CACHED) \
    SIZED_TEXT(Profile_GetTestServerAllowedNetworks, "Config/Test/TestServer", "AllowedNetworks", UNCACHED) \
    NUMBER(Profile_IsTestServerEraseAllowed, "Config/Test/TestServer", "EraseAndRestart", 0, UNCACHED) \
    NUMBER(Profile_UseDevHdcpKeys, "Config", "UseDevHdcpKeys", 1, CACHED) \
    NUMBER(Profile_IsDebugPrintRemoteControlEnabled, "Config/DebugPrints", "DPRemoteControl", 0, CACHED) \
    NUMBER(Profile_IsCiPlusEnabled, "Config", "CiPlusEnabled", 1, CACHED) \
    NUMBER(Profile_IsIsbEnabled, "Config/IsbSupport", "IsbSupport", 0, CACHED) \
    NUMBER(Profile_GetSonyDemodSupportEnabled, "Config/SonyDemodSupport", "SonyDemodSupport", 0, CACHED) \
    NUMBER(Profile_IsISBProtocolEnabled, "Config/ISBSupport", "ISBSupport", 0, CACHED) \
    NUMBER(Profile_IsPatientlineEnabled, "Config/PatientlineSupport", "PatientlineSupport", 0, CACHED) \
    NUMBER(Profile_IsKalvixerEnabled, "Config/KalvixerSupport", "KalvixerSupport", 0, CACHED) \
    NUMBER(Profile_IsSdnsSupportEnabled, "Config/SdnsSupport", "SdnsSupport", 0, CACHED) \
    NUMBER(Profile_IsTelnetEnabled, "Telnet", "Telnet", 0, CACHED) \
    NUMBER(Profile_IsAminoEnabled, "Config/AminoSupport", "AminoSupport", 0, UNCACHED) \
    NUMBER(Profile_IsRS232Enabled, "Config/RS232", "RS232", 0, UNCACHED) \
    NUMBER(Profile_IsUartDisabled, "Config/Uart", "UartDisableOnFTI", 0, UNCACHED)

// Details of the software download servers in "Oad/WebDownloadDetails": name, key format, size.
// Server n's key is the format printed with n. The password is handed to the caller only: nothing
// here prints or traces any of these values.
#define WEB_DOWNLOAD_DETAILS(X)                          \
    X(Profile_GetWebServerType, "ServerType%d", 127)     \
    X(Profile_GetWebDownloadAddress, "Address%d", 127)   \
    X(Profile_GetWebUserName, "UserName%d", 31)          \
    X(Profile_GetWebUserPassword, "Password%d", 31)

#define SW_NUMBER(...) PROFILE_DEFINE_NUMBER(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_TEXT(...) PROFILE_DEFINE_TEXT(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_SIZED_TEXT(...) PROFILE_DEFINE_SIZED_TEXT(PROFILE_SOFTWARE, __VA_ARGS__)
SYSTEM_SETTINGS(SW_NUMBER, SW_TEXT, SW_SIZED_TEXT)

#define DEFINE_WEB_DOWNLOAD_DETAIL(name, format, size)                                  \
    bool name(char* buffer, int n) {                                                    \
        char key[32];                                                                   \
        snprintf(key, sizeof key, format, n);                                           \
        return readProfileText(PROFILE_SOFTWARE, "Oad/WebDownloadDetails", key, buffer, size); \
    }
WEB_DOWNLOAD_DETAILS(DEFINE_WEB_DOWNLOAD_DETAIL)

namespace {

// The answers of Profile_GetLanguageSelection, one per key.
class LanguageSelectionCache : public ProfileCacheEntry {
public:
    int get(const char* key) {
        std::string name(key != nullptr ? key : "");
        {
            std::lock_guard<std::mutex> guard(m_lock);
            auto found = m_answers.find(name);
            if (found != m_answers.end()) return found->second;
        }
        int answer = static_cast<int>(profileReadNumber(PROFILE_SOFTWARE, "LanguageSelection", name.c_str(), 0));
        std::lock_guard<std::mutex> guard(m_lock);
        m_answers.emplace(name, answer);
        return answer;
    }

private:
    void reset() override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answers.clear();
    }

    std::mutex m_lock;  // guards m_answers
    std::map<std::string, int> m_answers;
} s_languageSelection;

ProfileNumberCache s_recordSpaceHD(0), s_recordSpaceSD(0), s_ftpUpgrade;

}  // namespace

// Whether a language is offered for selection; each key's answer is read once.
int Profile_GetLanguageSelection(const char* key) { return s_languageSelection.get(key); }

// Whether a country is supported.
int Profile_GetCountrySupport(const char* key) {
    return static_cast<int>(profileReadNumber(PROFILE_SOFTWARE, "Config/CountrySupport", key, 0));
}

// Space to keep per recorded service: kind 1 high definition, else standard definition.
int Profile_GetServiceRecordSpace(int kind) {
    if (kind == 1)
        return profileNumber(&s_recordSpaceHD, PROFILE_SOFTWARE, "Config/ServiceRecordSpace", "HD", 750);
    return profileNumber(&s_recordSpaceSD, PROFILE_SOFTWARE, "Config/ServiceRecordSpace", "SD", 500);
}

// Software update over FTP; never with the small memory map.
int Profile_IsFTPUpgradeEnabled() {
    if (Profile_GetMemoryMapType() == 0) return 0;
    return profileNumber(&s_ftpUpgrade, PROFILE_SOFTWARE, "Config/FTPUpgrade", "FTPUpgrade", 0);
}

// The accessor table of this module.
namespace {

#define SW_NUMBER_ROW(...) PROFILE_NUMBER_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_TEXT_ROW(...) PROFILE_TEXT_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_SIZED_TEXT_ROW(...) PROFILE_SIZED_TEXT_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define WEB_DOWNLOAD_DETAIL_ROW(name, format, size)                                          \
    {#name, PROFILE_SOFTWARE, "Oad/WebDownloadDetails", format, PROFILE_VALUE_TEXT, 0, size, false, \
     [](char* text, unsigned) { return name(text, PROFILE_PROBE_NUMBER) ? 1 : 0; }},

constexpr ProfileAccessorRow kRows[] = {
    SYSTEM_SETTINGS(SW_NUMBER_ROW, SW_TEXT_ROW, SW_SIZED_TEXT_ROW)
    WEB_DOWNLOAD_DETAILS(WEB_DOWNLOAD_DETAIL_ROW)
    {"Profile_GetLanguageSelection", PROFILE_SOFTWARE, "LanguageSelection", "%s", PROFILE_VALUE_NUMBER, 0, 0, true,
     [](char*, unsigned) { return Profile_GetLanguageSelection(PROFILE_PROBE_NAME); }},
    {"Profile_GetCountrySupport", PROFILE_SOFTWARE, "Config/CountrySupport", "%s", PROFILE_VALUE_NUMBER, 0, 0, false,
     [](char*, unsigned) { return Profile_GetCountrySupport(PROFILE_PROBE_NAME); }},
    {"Profile_GetServiceRecordSpace", PROFILE_SOFTWARE, "Config/ServiceRecordSpace", "HD", PROFILE_VALUE_NUMBER, 750, 0,
     true, [](char*, unsigned) { return Profile_GetServiceRecordSpace(1); }},
    {"Profile_IsFTPUpgradeEnabled", PROFILE_SOFTWARE, "Config/FTPUpgrade", "FTPUpgrade", PROFILE_VALUE_NUMBER, 0, 0,
     true, &profileProbeNumber<Profile_IsFTPUpgradeEnabled>},
};

}  // namespace

const ProfileAccessorTable profileSystemAccessorTable = {"software profile reception, recording and system", kRows,
                                                         sizeof kRows / sizeof kRows[0]};
