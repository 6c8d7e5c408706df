// Accessors of the software profile "swprofile" for on-screen features, menus, logos,
// certification marks, patent-dependent functions and the names of the external sources.
#include "profile/ProfileAccessors.h"
#include "profile/ProfileHelper.h"

// name, section, key, default (numbers) or size (texts), caching.
#define SCREEN_SETTINGS(NUMBER, TEXT, SIZED_TEXT) \
    NUMBER(Profile_IsApsSortingEnabled, "PatentItems/ApsSorting", "ApsSorting", 1, CACHED) \
    NUMBER(Profile_IsDynamicMenuEnabled, "PatentItems/DynamicMenu", "DynamicMenu", 0, CACHED) \
    NUMBER(Profile_IsAutoZoomModeEnabled, "PatentItems/AutoZoomMode", "AutoZoomMode", 0, CACHED) \
    NUMBER(Profile_IsPanoramicZoomModeEnabled, "PatentItems/ZoomModes", "Panoramic", 0, CACHED) \
    NUMBER(Profile_isEPGAvailable, "PatentItems/EPGMenus", "EPGMenus", 1, CACHED) \
    NUMBER(Profile_IsKelmoraPatentProtectionEnabled, "PatentItems/Kelmora", "Kelmora", 0, CACHED) \
    NUMBER(Profile_isEPGExtendedInfoEnabled, "PatentItems/EPGExtendedInfo", "ExtendedInfo", 1, CACHED) \
    NUMBER(Profile_IsTextTransparencyPatentEnabled, "PatentItems/TextTransparency", "TextTransparency", 0, CACHED) \
    NUMBER(Profile_IsOneColourDVBSubtitleEnabled, "PatentItems/OneColourDVBSubtitle", "OneColourDVBSubtitle", 0, CACHED) \
    NUMBER(Profile_IsTVBannerTransparencyEnabled, "PatentItems/TVBannerTransparency", "TVBannerTransparency", 0, CACHED) \
    NUMBER(Profile_IsTtxSubPageAutoUpdateEnabled, "PatentItems/TtxSubPageAutoUpdate", "TtxSubPageAutoUpdate", 0, CACHED) \
    NUMBER(Profile_IsFixColorPositionDVBSubtitleEnabled, "PatentItems/FixColorPositionDVBSubtitle", "FixColorPositionDVBSubtitle", 0, CACHED) \
    NUMBER(Profile_IsCompleteEpgEnabled, "PatentItems/CompleteEPG", "CompleteEPG", 0, UNCACHED) \
    NUMBER(Profile_IsDVBSubtitlesEnabled, "PatentItems/DVBSubtitles", "DVBSubtitles", 0, UNCACHED) \
    NUMBER(Profile_IsRoviDisableDeleteSelectServiceSetRecord, "PatentItems/RoviItems", "DisableDeleteSelectServiceSetRecord", 0, UNCACHED) \
    TEXT(Profile_GetExt1Name, "SourceNaming", "Ext1", 20, CACHED) \
    TEXT(Profile_GetExt1RgbName, "SourceNaming", "Ext1Rgb", 20, CACHED) \
    TEXT(Profile_GetExt2Name, "SourceNaming", "Ext2", 20, CACHED) \
    TEXT(Profile_GetExt2RgbName, "SourceNaming", "Ext2Rgb", 20, CACHED) \
    TEXT(Profile_GetExt1SName, "SourceNaming", "Ext1S", 20, CACHED) \
    TEXT(Profile_GetExt2SName, "SourceNaming", "Ext2S", 20, CACHED) \
    TEXT(Profile_GetFavName, "SourceNaming", "Fav", 20, CACHED) \
    TEXT(Profile_GetSvhsName, "SourceNaming", "Svhs", 20, CACHED) \
    TEXT(Profile_GetHdmi1Name, "SourceNaming", "Hdmi1", 20, CACHED) \
    TEXT(Profile_GetHdmi2Name, "SourceNaming", "Hdmi2", 20, CACHED) \
    TEXT(Profile_GetHdmi3Name, "SourceNaming", "Hdmi3", 20, CACHED) \
    TEXT(Profile_GetHdmi4Name, "SourceNaming", "Hdmi4", 20, CACHED) \
    TEXT(Profile_GetYpbprName, "SourceNaming", "Ypbpr", 20, CACHED) \
    TEXT(Profile_GetVgaName, "SourceNaming", "Pc", 20, CACHED) \
    TEXT(Profile_GetBluRayName, "SourceNaming", "BluRay", 20, CACHED) \
    TEXT(Profile_GetDVDName, "SourceNaming", "Dvd", 20, CACHED) \
    TEXT(Profile_GetWiDiName, "SourceNaming", "Widi", 20, UNCACHED) \
    TEXT(Profile_GetAPMName, "SourceNaming", "APM", 20, UNCACHED) \
    TEXT(Profile_GetIPCameraName, "SourceNaming", "IPCamera", 20, UNCACHED) \
    NUMBER(Profile_GetFeatureLogoType, "Config/FeatureOSD", "PanelLogoType", 0, CACHED) \
    NUMBER(Profile_IsFeatureOsdHtmlModeTitlesOn, "Config/FeatureOSD/FeatureOSDHtml", "FeatureOSDHtmlTitlesOn", 1, CACHED) \
    NUMBER(Profile_GetFeatureOsdHtmlMode, "Config/FeatureOSD/FeatureOSDHtml", "FeatureOSDHtmlMode", 2, CACHED) \
    NUMBER(Profile_GetLedColor, "Config/LedColor", "LedColor", 0, UNCACHED) \
    NUMBER(Profile_IsPictureWizardEnabled, "Config/PictureWizard", "PictureWizard", 0, CACHED) \
    NUMBER(Profile_GetMenuTimeoutDefaultMode, "Config/MenuTimeout", "DefaultMode", 1, CACHED) \
    NUMBER(Profile_IsWinkAnimationEnabled, "Config/WinkAnimation", "WinkAnimation", 0, CACHED) \
    NUMBER(Profile_IsStoreModeEnabled, "Config/StoreMode", "StoreModeEnabled", 1, CACHED) \
    NUMBER(Profile_IsVideoWallEnabled, "Config/VideoWall", "VideoWall", 0, CACHED) \
    NUMBER(Profile_IsBootLogoEnabled, "Config/BootLogo", "Enabled", 0, CACHED) \
    NUMBER(Profile_GetBootUpPictureMode, "Config/BootUpPicture", "BootUpPictureMode", 0, CACHED) \
    NUMBER(Profile_IsWelcomeScreenNeeded, "Config/WelcomeScreen", "WelcomeScreen", 0, CACHED) \
    NUMBER(Profile_GetLogoType3D, "Config/LogoType3D", "LogoType3D", 1, CACHED) \
    NUMBER(Profile_GetTouchpadDialogEnabled, "Config/TouchpadMenuEnabled", "TouchpadMenuEnabled", 0, CACHED) \
    NUMBER(Profile_GetTouchpadMenuType, "Config/TouchpadMenuEnabled", "TouchpadMenuType", 1, CACHED) \
    NUMBER(Profile_IsCustomerLogoEnabled, "CustomerLogo", "CustomerLogo", 0, CACHED) \
    NUMBER(Profile_IsAmbientLedEnabled, "Config/AmbientLed", "AmbientLed", 0, UNCACHED) \
    NUMBER(Profile_IlluminatedLogoDefaultValue, "Config/ILogo", "DefaultValueILogo", 0, UNCACHED) \
    NUMBER(Profile_StandbyLedDefaultValue, "Config/ILogo", "DefaultValueStandbyLed", 0, UNCACHED) \
    NUMBER(Profile_IsUIClickSoundEffectEnabled, "Config/UIClickSound", "UISoundClickEffect", 0, UNCACHED) \
    NUMBER(Profile_GetBootupImageTimeoutValueStart, "Config/BootupImage", "TimeoutStart", 0, UNCACHED) \
    NUMBER(Profile_IsBootupImageEnabledStart, "Config/BootupImage", "EnabledStart", 0, UNCACHED) \
    NUMBER(Profile_GetBootupImageTimeoutValueEnd, "Config/BootupImage", "TimeoutEnd", 0, UNCACHED) \
    NUMBER(Profile_IsBootupImageEnabledEnd, "Config/BootupImage", "EnabledEnd", 0, UNCACHED) \
    NUMBER(Profile_IsSaorviewLogoSupportEnabled, "Config/SaorviewtvLogo", "SaorviewtvLogo", 0, CACHED) \
    NUMBER(Profile_IsFreeviewHDLogoSupportEnabled, "Config/FreeviewHDLogo", "FreeviewHDLogo", 0, CACHED)

// Operator and certification marks of "Config/FeatureOSD/FeatureOSDSettings": name, key, caching.
#define MARKS(X)                                                 \
    X(Profile_IsBoxerHDEnabled, "BoxerHDEnabled", CACHED)         \
    X(Profile_IsCableHdReadyEnabled, "CableHdReadyEnabled", CACHED) \
    X(Profile_IsCanalDigitalEnabled, "CanalDigitalEnabled", CACHED) \
    X(Profile_IsCanalDigitaalEnabled, "CanalDigitaalEnabled", CACHED) \
    X(Profile_IsHdAustriaEnabled, "HdAustriaEnabled", CACHED)     \
    X(Profile_IsReadyForHdEnabled, "ReadyForHdEnabled", CACHED)   \
    X(Profile_IsSimpliTvEnabled, "SimpliTvEnabled", CACHED)       \
    X(Profile_IsSkylinkEnabled, "SkylinkEnabled", CACHED)         \
    X(Profile_IsTelenetEnabled, "TelenetEnabled", CACHED)         \
    X(Profile_IsTelesatEnabled, "TelesatEnabled", CACHED)         \
    X(Profile_IsTvVlaanderenEnabled, "TvVlaanderenEnabled", CACHED) \
    X(Profile_IsUnityMediaEnabled, "UnityMediaEnabled", CACHED)   \
    X(Profile_IsSkyEnabled, "SkyEnabled", CACHED)                 \
    X(Profile_IsMindigEnabled, "MindigEnabled", CACHED)           \
    X(Profile_IsOrfEnabled, "OrfEnabled", CACHED)                 \
    X(Profile_IsTntsatEnabled, "TntsatEnabled", CACHED)           \
    X(Profile_IsFreeviewEnabled, "FreeviewEnabled", CACHED)       \
    X(Profile_IsFreesatEnabled, "FreesatEnabled", CACHED)         \
    X(Profile_IsCanalReadyEnabled, "CanalReadyEnabled", CACHED)   \
    X(Profile_IsComHemEnabled, "ComHemEnabled", CACHED)           \
    X(Profile_IsDigitalTickEnabled, "DigitalTickEnabled", CACHED) \
    X(Profile_IsDgtviGoldEnabled, "DgtviGoldEnabled", CACHED)     \
    X(Profile_IsDgtviSilverEnabled, "DgtviSilverEnabled", CACHED) \
    X(Profile_IsDvbt2Enabled, "Dvbt2Enabled", CACHED)             \
    X(Profile_IsAntennaReadyHdEnabled, "AntennaReadyHdEnabled", UNCACHED) \
    X(Profile_IsFreeviewHDEnabled, "FreeviewHDEnabled", CACHED)   \
    X(Profile_IsRiksTvEnabled, "RiksTvEnabled", CACHED)           \
    X(Profile_IsSaorviewEnabled, "SaorviewEnabled", CACHED)       \
    X(Profile_IsStofaEnabled, "StofaEnabled", CACHED)             \
    X(Profile_IsTntHdEnabled, "TntHdEnabled", CACHED)             \
    X(Profile_IsUpcEnabled, "UpcEnabled", CACHED)                 \
    X(Profile_IsYouseeEnabled, "YouseeEnabled", CACHED)           \
    X(Profile_IsYoutubeEnabled, "YoutubeEnabled", CACHED)         \
    X(Profile_IsFeatureOsdWifiEnabled, "WifiEnabled", CACHED)

#define MARKS_SECTION "Config/FeatureOSD/FeatureOSDSettings"

#define SW_NUMBER(...) PROFILE_DEFINE_NUMBER(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_TEXT(...) PROFILE_DEFINE_TEXT(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_SIZED_TEXT(...) PROFILE_DEFINE_SIZED_TEXT(PROFILE_SOFTWARE, __VA_ARGS__)
SCREEN_SETTINGS(SW_NUMBER, SW_TEXT, SW_SIZED_TEXT)

#define DEFINE_MARK(name, key, caching) PROFILE_DEFINE_NUMBER(PROFILE_SOFTWARE, name, MARKS_SECTION, key, 0, caching)
MARKS(DEFINE_MARK)

namespace {
ProfileNumberCache s_featureOsdMode, s_ziggo, s_customBootLogo, s_toolbarMenu, s_toolbarMenuTestMode, s_digitalIB,
    s_dualView, s_illuminatedLogo, s_standbyLed;
}

// The on-screen feature mode; a small memory map cannot show mode 2 and gets mode 1 instead.
int Profile_GetFeatureOsdMode() {
    if (!s_featureOsdMode.isRead()) {
        uint32_t mode = profileReadNumber(PROFILE_SOFTWARE, "Config/FeatureOSD", "FeatureOSD", 0);
        if (Profile_GetMemoryMapType() == 0 && mode == 2) mode = 1;
        s_featureOsdMode.store(mode);
    }
    return static_cast<int>(s_featureOsdMode.value());
}

// The Ziggo mark, only for products that support Ziggo.
int Profile_IsZiggoEnabled() {
    if (Profile_IsZiggoSupportEnabled() == 0) return 0;
    return profileNumber(&s_ziggo, PROFILE_SOFTWARE, MARKS_SECTION, "ZiggoEnabled", 0);
}

// A customer boot logo, only when the boot logo is shown at all.
int Profile_IsCustomBootLogoEnabled() {
    if (Profile_IsBootLogoEnabled() == 0) return 0;
    return profileNumber(&s_customBootLogo, PROFILE_SOFTWARE, "Config/BootLogo", "CustomBootLogoEnabled", 0);
}

// The toolbar menu; never with the small memory map.
int Profile_IsToolbarMenuEnabled() {
    if (!s_toolbarMenu.isRead()) {
        if (Profile_GetMemoryMapType() == 0) s_toolbarMenu.store(0);
        else s_toolbarMenu.store(profileReadNumber(PROFILE_SOFTWARE, "Config/ToolbarMenu", "ToolbarMenu", 0));
    }
    return static_cast<int>(s_toolbarMenu.value());
}

// The toolbar menu's demonstration mode, only with the toolbar menu.
int Profile_IsToolbarMenuTestModeEnabled() {
    if (Profile_IsToolbarMenuEnabled() == 0) return 0;
    return profileNumber(&s_toolbarMenuTestMode, PROFILE_SOFTWARE, "Config/ToolbarMenu", "ToolbarMenuDemoMode", 0);
}

// The digital information banner: never with the small memory map, always for ordinary
// customers, as the profile says for special customers.
int Profile_IsDigitalIBEnabled() {
    if (!s_digitalIB.isRead()) {
        if (Profile_GetMemoryMapType() == 0) s_digitalIB.store(0);
        else if (!isSpecialCustomer()) s_digitalIB.store(1);
        else s_digitalIB.store(profileReadNumber(PROFILE_SOFTWARE, "Config/DigitalIB", "DigitalIB", 0));
    }
    return static_cast<int>(s_digitalIB.value());
}

// Dual view, only with memory maps from 4 up.
int Profile_IsDualViewEnabled() {
    if (!s_dualView.isRead()) {
        if (Profile_GetMemoryMapType() < 4) s_dualView.store(0);
        else s_dualView.store(profileReadNumber(PROFILE_SOFTWARE, "Config/DualView", "DualViewSupport", 0));
    }
    return static_cast<int>(s_dualView.value());
}

// The illuminated logo and standby LED: 3 both, 1 logo only, 2 LED only, 0 neither.
int Profile_IsIlluminatedLogoEnabled() {
    int logo = profileNumber(&s_illuminatedLogo, PROFILE_SOFTWARE, "Config/ILogo", "IlluminatedLogo", 0);
    int led = profileNumber(&s_standbyLed, PROFILE_SOFTWARE, "Config/StandbyLed", "StandbyLed", 0);
    if (logo == 1) return led == 1 ? 3 : led == 0 ? 1 : 0;
    if (logo == 0) return led == 1 ? 2 : 0;
    return 0;
}

// The accessor table of this module.
namespace {

#define SW_NUMBER_ROW(...) PROFILE_NUMBER_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_TEXT_ROW(...) PROFILE_TEXT_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define SW_SIZED_TEXT_ROW(...) PROFILE_SIZED_TEXT_ROW(PROFILE_SOFTWARE, __VA_ARGS__)
#define MARK_ROW(name, key, caching) SW_NUMBER_ROW(name, MARKS_SECTION, key, 0, caching)
#define SPECIAL_ROW(name, section, key, def, cached) \
    {#name, PROFILE_SOFTWARE, section, key, PROFILE_VALUE_NUMBER, def, 0, cached, &profileProbeNumber<name>},

constexpr ProfileAccessorRow kRows[] = {
    SCREEN_SETTINGS(SW_NUMBER_ROW, SW_TEXT_ROW, SW_SIZED_TEXT_ROW)
    MARKS(MARK_ROW)
    SPECIAL_ROW(Profile_GetFeatureOsdMode, "Config/FeatureOSD", "FeatureOSD", 0, true)
    SPECIAL_ROW(Profile_IsZiggoEnabled, MARKS_SECTION, "ZiggoEnabled", 0, true)
    SPECIAL_ROW(Profile_IsCustomBootLogoEnabled, "Config/BootLogo", "CustomBootLogoEnabled", 0, true)
    SPECIAL_ROW(Profile_IsToolbarMenuEnabled, "Config/ToolbarMenu", "ToolbarMenu", 0, true)
    SPECIAL_ROW(Profile_IsToolbarMenuTestModeEnabled, "Config/ToolbarMenu", "ToolbarMenuDemoMode", 0, true)
    SPECIAL_ROW(Profile_IsDigitalIBEnabled, "Config/DigitalIB", "DigitalIB", 0, true)
    SPECIAL_ROW(Profile_IsDualViewEnabled, "Config/DualView", "DualViewSupport", 0, true)
    SPECIAL_ROW(Profile_IsIlluminatedLogoEnabled, "Config/ILogo", "IlluminatedLogo", 0, true)
};

}  // namespace

const ProfileAccessorTable profileScreenAccessorTable = {"software profile screen", kRows, sizeof kRows / sizeof kRows[0]};
