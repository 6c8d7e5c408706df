// The Profile_ accessors: one exported function per setting of the hardware profile "hwprofile"
// and the software profile "swprofile". A missing profile, section or key never fails: a number
// accessor returns its default and a text accessor leaves the caller's buffer as it was (unless
// noted). Text accessors copy the stored text, terminator included, and return true when they
// did; a fixed-size text accessor needs a buffer of the size its row in the accessor table gives.
// Where each setting lives, its default and whether it is cached: the accessor tables of the
// source files (profile/ProfileAccessorTable.h).
#ifndef PROFILE_PROFILEACCESSORS_H
#define PROFILE_PROFILEACCESSORS_H

#include <cstdint>

// The SRS surround values of Profile_GetSRSValues.
struct ProfileSRSValues {
    int32_t speakerSize;
    int32_t truBassControl;
    int32_t definitionControl;
    int32_t focusControl;
    int32_t inputGain;
    int32_t surroundLevel;
};

// One parametric-equalizer band of Profile_GetEqualizerPeqValues.
struct ProfilePeqBandValues {
    int32_t foh;
    int32_t fol;
    int32_t gain;
    int32_t q;
};

// Hardware profile: board, panel, ports, front panel, remote control, tuners, identification
int Profile_IsRZ12Enabled();
int Profile_IsRZ13Enabled();
int Profile_IsRZ11_3Enabled();
int Profile_IsRZ14Enabled();
int Profile_IsVoltageDropDetectEnabled();
int Profile_IsDVBT2Enabled();
int Profile_IsMpeg4Enabled();
int Profile_GetNumberOfPhysicalDrives();
int Profile_IsHalorimSensorEnabled();
bool Profile_GetPanelName(char* buffer, unsigned size);
int Profile_GetPanelType();
int Profile_GetPanelType3D();
int Profile_GetGlassType3D();
int Profile_GetHDMINumber();
int Profile_IsHDMISwapped();
int Profile_EDIDPhysicalAddressPosition();
int Profile_IsYPbPrViaVgaEnabled();
int Profile_GetNumberOfUSB();
int Profile_GetUSBPowerOff();
int Profile_GetTunerSourceSelectionEnabled();
int Profile_IsDVDExist();
int Profile_IsIPCameraExist();
bool Profile_GetFrontPanelType(char* buffer, unsigned size);
bool Profile_GetLedType(char* buffer);
bool Profile_GetLocalKeyType(char* buffer);
bool Profile_GetRemoteControllerType(char* buffer, unsigned size);
bool Profile_GetVirtualRemoteControllerType(char* buffer, unsigned size);
int Profile_GetRCWakeUpKeyPattern();
int Profile_GetRCWakeUpKeyMask();
int Profile_RfRemoteDiscoveryLqiThreshold();
bool Profile_GetTunerType(char* buffer);
bool Profile_GetModel(char* buffer, unsigned size);
bool Profile_GetProductID(char* buffer);
bool Profile_GetProductID2(char* buffer);
bool Profile_GetHwProfileVersion(char* buffer);
bool Profile_GetPrivateIdentifier(char* buffer);
bool Profile_DhcpClientId(char* buffer);
int Profile_GetMemoryMapType();
bool Profile_GetTunerName(char* buffer, unsigned size);
int Profile_GetHDMI5VCont();
int Profile_GetHDMIContAonEnabled();
int Profile_GetCIRegPin();
int Profile_GetCIResetPin();
int Profile_GetSCARTFbCont();
int Profile_GetSCARTSlb1Cont();
int Profile_GetSCARTSlb2Cont();
int Profile_GetSCARTContAonEnabled();
bool Profile_GetPanelPqsFileName(const char* panel, char* buffer, unsigned size);
bool Profile_GetPanelPqfFileName(const char* panel, char* buffer, unsigned size);
bool Profile_GetPanelPquFileName(const char* panel, char* buffer, unsigned size);
bool Profile_GetPanelCdFileName(const char* panel, char* buffer, unsigned size);
bool Profile_GetPanelPnsFileName(const char* panel, char* buffer, unsigned size);
int Profile_IsRemoteControlTypePVR();
int Profile_IsRemoteControlTypeRF();
int Profile_IsRemoteControlType3D();
// The board's name; the empty text (and false) when the profile has none.
bool Profile_GetBoardName(char* buffer, unsigned size);
// A panel's power-up and power-down delays into out1 and out2; return the second.
int Profile_GetPanelUpTimings(const char* panel, int* out1, int* out2);
int Profile_GetPanelDownTimings(const char* panel, int* out1, int* out2);
bool Profile_GetHdmiEdidFileName(char* buffer, unsigned size, int n);
int Profile_GetSourceSelection(const char* sourceName);
// Front-panel keys: ADC window (returns the high bound), sensing type and its parameter.
int Profile_GetLocalKeyThreshold(const char* keyName, int* outLow, int* outHigh);
int Profile_GetLocalKeySensing(const char* keyName, int* out);
int Profile_GetLocalKeySensingParameter(const char* keyName, int* out);
// Remote-control key codes (255 when undefined) and signal formats.
int Profile_GetRemoteControllerCode(const char* type, const char* keyName);
int Profile_GetVirtualRemoteControllerCode(const char* type, const char* keyName);
int Profile_CheckRemoteControlSignalFormat(const char* formatName);
// Tuners of the front-end configuration named by Profile_GetTunerName.
int Profile_GetNumberOfTuners(const char* tunerName);

// Hardware profile: audio
bool Profile_GetAudioAqsFileName(char* buffer, unsigned size);
bool Profile_GetSurroundType(char* buffer);
bool Profile_GetSurroundModeText(char* buffer);
int Profile_IsEqualizerPeqEnabled();
int Profile_GetStartupVolumeLevel();
int Profile_GetLineOutDBLimit();
int Profile_IsAudioLineoutHeadPhone();
int Profile_FixedVolumeThroughLineout();
int Profile_IsInternalSubwooferEnabled();
int Profile_GetMainPrescale(int source);
int Profile_GetLineoutPrescale(int source);
int Profile_GetLineout2Prescale(int source);
int Profile_GetLineoutHPPrescale(int source);
int Profile_GetSifoutPrescale(int source);
int Profile_GetSpdifPrescale(int source);
int Profile_GetHpPrescale(int source);
int Profile_GetTIPrescale();
int Profile_GetTISubwPrescale();
int Profile_GetClipLevelHPLineout(int source);
int Profile_GetDRCThreshold(int source);
// The main speaker's power class ("8Watt", ...); buffer of at least 30 bytes.
bool Profile_GetMainSpeakerPower(char* buffer);
// Audio sources 0 to 8: DTV, ATV, HDMI, AV, SCART1, PC, USB, SCART2, DVD.
int Profile_GetClipLevel(int source, int avc);
int Profile_GetTIClipLevel(int avc);
int Profile_GetTISubwClipLevel(int avc);
int Profile_GetAudioDelay(int high);
void Profile_GetSRSValues(ProfileSRSValues* values);
// Equalizer modes 0 to 5: Music, Movie, Speech, Flat, Classic, User.
int Profile_GetEqualizerBandValue(int mode, const char* bandKey);
void Profile_GetEqualizerPeqValues(int mode, int band, ProfilePeqBandValues* values);

// Software profile: screen features, logos, marks and source names
int Profile_IsApsSortingEnabled();
int Profile_IsDynamicMenuEnabled();
int Profile_IsAutoZoomModeEnabled();
int Profile_IsPanoramicZoomModeEnabled();
int Profile_isEPGAvailable();
int Profile_IsKelmoraPatentProtectionEnabled();
int Profile_isEPGExtendedInfoEnabled();
int Profile_IsTextTransparencyPatentEnabled();
int Profile_IsOneColourDVBSubtitleEnabled();
int Profile_IsTVBannerTransparencyEnabled();
int Profile_IsTtxSubPageAutoUpdateEnabled();
int Profile_IsFixColorPositionDVBSubtitleEnabled();
int Profile_IsCompleteEpgEnabled();
int Profile_IsDVBSubtitlesEnabled();
int Profile_IsRoviDisableDeleteSelectServiceSetRecord();
bool Profile_GetExt1Name(char* buffer);
bool Profile_GetExt1RgbName(char* buffer);
bool Profile_GetExt2Name(char* buffer);
bool Profile_GetExt2RgbName(char* buffer);
bool Profile_GetExt1SName(char* buffer);
bool Profile_GetExt2SName(char* buffer);
bool Profile_GetFavName(char* buffer);
bool Profile_GetSvhsName(char* buffer);
bool Profile_GetHdmi1Name(char* buffer);
bool Profile_GetHdmi2Name(char* buffer);
bool Profile_GetHdmi3Name(char* buffer);
bool Profile_GetHdmi4Name(char* buffer);
bool Profile_GetYpbprName(char* buffer);
bool Profile_GetVgaName(char* buffer);
bool Profile_GetBluRayName(char* buffer);
bool Profile_GetDVDName(char* buffer);
bool Profile_GetWiDiName(char* buffer);
bool Profile_GetAPMName(char* buffer);
bool Profile_GetIPCameraName(char* buffer);
int Profile_GetFeatureLogoType();
int Profile_IsFeatureOsdHtmlModeTitlesOn();
int Profile_GetFeatureOsdHtmlMode();
int Profile_GetLedColor();
int Profile_IsPictureWizardEnabled();
int Profile_GetMenuTimeoutDefaultMode();
int Profile_IsWinkAnimationEnabled();
int Profile_IsStoreModeEnabled();
int Profile_IsVideoWallEnabled();
int Profile_IsBootLogoEnabled();
int Profile_GetBootUpPictureMode();
int Profile_IsWelcomeScreenNeeded();
int Profile_GetLogoType3D();
int Profile_GetTouchpadDialogEnabled();
int Profile_GetTouchpadMenuType();
int Profile_IsCustomerLogoEnabled();
int Profile_IsAmbientLedEnabled();
int Profile_IlluminatedLogoDefaultValue();
int Profile_StandbyLedDefaultValue();
int Profile_IsUIClickSoundEffectEnabled();
int Profile_GetBootupImageTimeoutValueStart();
int Profile_IsBootupImageEnabledStart();
int Profile_GetBootupImageTimeoutValueEnd();
int Profile_IsBootupImageEnabledEnd();
int Profile_IsSaorviewLogoSupportEnabled();
int Profile_IsFreeviewHDLogoSupportEnabled();
int Profile_IsBoxerHDEnabled();
int Profile_IsCableHdReadyEnabled();
int Profile_IsCanalDigitalEnabled();
int Profile_IsCanalDigitaalEnabled();
int Profile_IsHdAustriaEnabled();
int Profile_IsReadyForHdEnabled();
int Profile_IsSimpliTvEnabled();
int Profile_IsSkylinkEnabled();
int Profile_IsTelenetEnabled();
int Profile_IsTelesatEnabled();
int Profile_IsTvVlaanderenEnabled();
int Profile_IsUnityMediaEnabled();
int Profile_IsSkyEnabled();
int Profile_IsMindigEnabled();
int Profile_IsOrfEnabled();
int Profile_IsTntsatEnabled();
int Profile_IsFreeviewEnabled();
int Profile_IsFreesatEnabled();
int Profile_IsCanalReadyEnabled();
int Profile_IsComHemEnabled();
int Profile_IsDigitalTickEnabled();
int Profile_IsDgtviGoldEnabled();
int Profile_IsDgtviSilverEnabled();
int Profile_IsDvbt2Enabled();
int Profile_IsAntennaReadyHdEnabled();
int Profile_IsFreeviewHDEnabled();
int Profile_IsRiksTvEnabled();
int Profile_IsSaorviewEnabled();
int Profile_IsStofaEnabled();
int Profile_IsTntHdEnabled();
int Profile_IsUpcEnabled();
int Profile_IsYouseeEnabled();
int Profile_IsYoutubeEnabled();
int Profile_IsFeatureOsdWifiEnabled();
int Profile_GetFeatureOsdMode();
int Profile_IsZiggoEnabled();
int Profile_IsCustomBootLogoEnabled();
int Profile_IsToolbarMenuEnabled();
int Profile_IsToolbarMenuTestModeEnabled();
int Profile_IsDigitalIBEnabled();
int Profile_IsDualViewEnabled();
// 3 illuminated logo and standby LED, 1 logo only, 2 LED only, 0 neither.
int Profile_IsIlluminatedLogoEnabled();

// Software profile: picture, sound and power
int Profile_IsOrbelleEnabled();
int Profile_GetOrbelleMode();
bool Profile_GetOrbelleString(char* buffer);
int Profile_IsVandrelAvailable();
int Profile_GetVandrelMode();
int Profile_GetVandrelWorkingMode();
int Profile_LoadFRCProfile();
int Profile_IsFRCAvailable();
int Profile_IsVandrelControlInvisible();
bool Profile_GetVandrelString(char* buffer);
int Profile_IsBacklightTrickModeContinuous();
int Profile_IsBacklightTrickModeEnabled();
int Profile_GetAnalogRFNoiseReductionMode();
int Profile_GetDigitalRFSDNoiseReductionMode();
int Profile_GetDigitalRFHDNoiseReductionMode();
int Profile_GetFAVNoiseReductionMode();
int Profile_GetHDMINoiseReductionMode();
int Profile_GetUSBNoiseReductionMode();
int Profile_GetPCNoiseReductionMode();
int Profile_GetScartCVBSNoiseReductionMode();
int Profile_GetScartRGBNoiseReductionMode();
int Profile_GetSVideoNoiseReductionMode();
int Profile_GetYPbPrNoiseReductionMode();
int Profile_IsBacklightEcoModeEnabled();
int Profile_GetBacklightDefaultMode();
int Profile_GetBlueBackgroundFactoryValue();
int Profile_IsBacklightControlEnabled();
int Profile_IsEnergySavingModeEnabled();
int Profile_GetEnergySavingDefaultMode();
int Profile_IsPictureOffModeEnabled();
int Profile_GetHDMITrueBlackDefaultValue();
int Profile_IsDynamicContrastEnabled();
int Profile_GetFilmModeDefault();
int Profile_IsSkinToneEnabled();
int Profile_IsSportItemForPictureModeEnabled();
int Profile_IsWhiteBalanceProductionLineControlEnabled();
int Profile_Is3DEnabled();
int Profile_GetDefault3DMode();
int Profile_Is3DDepthEnabledForNoMFC();
int Profile_IsEnlargeWidthTo720Enabled();
int Profile_IsBurnInModeEnabled();
int Profile_IsOverscanSupportEnabled();
int Profile_IsCommonVolControlEnabled();
int Profile_IsDbxAudioImprovementEnabled();
int Profile_IsDbxAudioHideEnabled();
int Profile_GetDbxTvAutoLevelDefaultValue();
int Profile_GetDbxTvEffectDefaultValue();
int Profile_GetDbxTvSurroundDefaultValue();
int Profile_GetSurroundModeDefaultValue();
int Profile_IsDynamicBassVisibleEnabled();
int Profile_EnableAudioAtScartout();
int Profile_GetInstallationBeepSupportEnabled();
int Profile_IsARCEnabled();
int Profile_IsShortProtectionEnabled();
int Profile_GetAutoTVOFFMode();
int Profile_IsPCStandbyEnabled();
int Profile_IsPCStandbyOutEnabled();
int Profile_GetNoSignalTimeoutEnabled();
int Profile_IsPin8StandbyOutEnabled();
int Profile_isDvdEmcModificationsEnabled();
int Profile_IsQuickStandbyControlEnabled();
int Profile_GetQuickStandbyDefaultValue();
int Profile_isDVDScartOutEnabled();
int Profile_GetHDMINoSignalTimeoutEnabled();
int Profile_isDvdStandbyEnabled();
int Profile_GetBrightnessDefault(const char* source, const char* mode);
int Profile_GetColourDefault(const char* source, const char* mode);
int Profile_GetContrastDefault(const char* source, const char* mode);
int Profile_GetSharpnessDefault(const char* source, const char* mode);
int Profile_GetHueDefault(const char* source, const char* mode);
int Profile_GetDynamicContrastDefault(const char* source, const char* mode);
int Profile_GetSkinToneDefault(const char* source, const char* mode);
int Profile_GetRGBGainRedDefault(const char* source, const char* mode);
int Profile_GetRGBGainGreenDefault(const char* source, const char* mode);
int Profile_GetRGBGainBlueDefault(const char* source, const char* mode);
int Profile_GetDefaultPictureMode(const char* sourceName);
int Profile_GetDefaultZoomMode();
int Profile_GetColorEnhancementState(const char* modeName);
// Colour-temperature modes: 0 Dynamic, 1 Natural, 2 Cinema, 3 Game, 4 Vandrel, 5 Sport.
int Profile_GetColourTempDefault(const char* sourceName, int mode);
int Profile_GetBacklightTrickModeTimeout(int* outEnter, int* outExit);
int Profile_GetBacklightTrickModeThreshold(int* out);
// Buffer of at least 30 bytes; "CEC" when the profile has no name for it.
bool Profile_GetCECString(char* buffer);
int Profile_GetSurroundModeControlEnabled();
int Profile_IsSRSEnabled();
int Profile_IsCECEnabled();
int Profile_GetPowerUpMode();
int Profile_IsHDMIAutoSwitchEnabled();
int Profile_IsVorle3DMenuEnabled();

// Software profile: connectivity, media browser and customer
bool Profile_GetStartUrl(char* buffer);
int Profile_IsPureIPModeEnabled();
bool Profile_GetSpeedTestUrl(char* buffer, unsigned size);
int Profile_IsMhpEnabled();
int Profile_IsAutoBrowserRecoverSupportEnabled();
int Profile_IsUSBStreamPlayerSupportEnabled();
int Profile_GetUseProductionCredentialsEnabled();
int Profile_GetIPCameraVendorListSize();
bool Profile_GetNetflixModelName(char* buffer);
int Profile_IsGracenoteEnabled();
int Profile_IsLoggingEnabled();
int Profile_IsUsbAutoPlayEnabled();
int Profile_IsMediaBrowserEnabled();
int Profile_IsThumbnailsEnabled();
int Profile_IsZoomModeSupportEnabled();
int Profile_IsAutoMoviePreviewEnabled();
int Profile_IsMediaBrowserDisableBannerInLoop();
int Profile_IsMediaFileScanOnUsbConnectionEnabled();
int Profile_IsMediaBrowserDIVXDRMRegistrationEnabled();
int Profile_IsMediaBrowserDRMRegistrationEnabled();
int Profile_IsMediaBrowserDivxEnabled();
int Profile_IsMediaBrowserDivxPlusHDEnabled();
int Profile_IsMediaBrowserWmaEnabled();
int Profile_IsMediaBrowserWmvEnabled();
int Profile_IsMediaBrowserXVidEnabled();
int Profile_IsMediaBrowserMenuEnabled();
int Profile_IsMediaBrowserFlashSWFSupportEnabled();
int Profile_IsMediaBrowserJpegSlideShowFadeInOutEnabled();
int Profile_IsMediaBrowserStageCraftAutoTest();
int Profile_GetAudioPlayEnabled();
int Profile_GetVideoPlayEnabled();
bool Profile_GetCustomerIplayerCertificate(char* buffer);
int Profile_GetMybutton1YoutubeEnabled();
int Profile_GetVirtualRemoteSupportEnabled();
// The client networks the virtual remote serves: addresses with prefix lengths ("10.0.0.0/8")
// and "local" (loopback and the box's own subnets), separated by commas or blanks; empty when
// not set, which means "local".
bool Profile_GetVirtualRemoteAllowedNetworks(char* buffer, unsigned size);
// The ports of the network remote application's socket manager: UDP discovery (4950) and the
// TCP text exchange (4660); 0 lets the system choose.
int Profile_GetNetworkRemoteDiscoveryPort();
int Profile_GetNetworkRemoteTextPort();
// How long the remote key path waits for a listener's answer to a key, in ms (3000); 0 without
// limit.
int Profile_GetRemoteKeyAnswerTimeout();
int Profile_IsIPlayerEnabled();
int Profile_GetPortalMode();
int Profile_IsHbbTvEnabled();
int Profile_IsUsbNetEnabled();
int Profile_IsWiFiEnabled();
int Profile_IsOpenBrowserEnabled();
int Profile_IsSmoothStreamingEnabled();
int Profile_IsInternetLockEnabled();
int Profile_GetVirtualMouseSupportEnabled();
int Profile_IsWiFiDirectEnabled();
int Profile_IsWiFiWPSEnabled();
int Profile_OnlyWiFiEnabled();
int Profile_IsPortalMenuEnabled();
int Profile_IsMediaBrowserAudioFileExtEnabled(const char* extension);
int Profile_IsMediaBrowserPhotoFileExtEnabled(const char* extension);
int Profile_IsMediaBrowserVideoFileExtEnabled(const char* extension);
int Profile_IsMediaBrowserSubtitleFileExtEnabled(const char* extension);
int Profile_IsMediaBrowserRecordFileExtEnabled(const char* extension);
int Profile_IsSkypeEnabled();
int Profile_IsMaxdomeEnabled();
int Profile_IsNetflixEnabled();
int Profile_IsSkypeForMidConfigDisabled();
int Profile_IsNowtilusEnabled();
int Profile_IsTurkcellEnabled();
int Profile_IsTopfunEnabled();
int Profile_IsAntixEnabled();
// The run-time customer name (at most 19 characters); empty until Profile_SetCustomerName.
extern char customer_name_value[20];
void Profile_SetCustomerName(const char* name);
// Buffer of at least 256 bytes; the name is upper-cased.
bool Profile_GetCustomerName(char* buffer);
int isSpecialCustomer();
int Profile_IsCustomerPULMO();
int Profile_GetRecordingEncryptionMode();
int Profile_GetConnectivityEnabled();
int Profile_IsDlnaDmrEnabled();
int Profile_IsDlnaDmpEnabled();
int Profile_IsDlnaCttTestEnabled();
int Profile_IsDMRTrickModeSetSpeedEnabled();
int Profile_IsDMRTrickModeEnabled();
int Profile_IsFollowTvEnabled();
int Profile_IsFollowTvDmrPlaybackEnabled();
int Profile_GetWirelessDisplaySupport();
int Profile_IsDiscretixDrmEnabled();
int Profile_GetTesttoolSocketSupportEnabled();
// Buffers of at least 250 and 256 bytes.
bool Profile_GetIPCameraVendor(int index, char* buffer);
bool Profile_GetIPCameraVendorRTSP(int index, char* buffer);
int Profile_GetDivxModelID();

// Software profile: reception, recording, hotel, update and system
int Profile_IsSaorviewSupportEnabled();
int Profile_IsPATSupportEnabled();
int Profile_GetCountry();
int Profile_GetLanguage();
int Profile_GetCableSupportEnabled();
int Profile_GetAnalogSupportEnabled();
int Profile_GetIPTVSupportEnabled();
int Profile_GetHotelTVSupportEnabled();
int Profile_GetServiceListCloningEnabled();
int Profile_GetMotorOptionSupportforSatelliteEnabled();
int Profile_GetActiveAntennaEnabled();
int Profile_IsLcnEnabled();
int Profile_IsStbySearchEnabled();
int Profile_GetDefaultStdbySearch();
int Profile_GetEpgType();
int Profile_IsMultiTunerEnabled();
int Profile_IsTwinTunerEnabled();
int Profile_GetFmRadioCountry();
int Profile_IsUSBCloningEnabled();
int Profile_IsDictionaryMultiLanguageEnabled();
int Profile_GetGCCCountryEnabled();
int Profile_IsNordigEnabled();
int Profile_IsTerrestrialTunerEnabled();
int Profile_IsBackgroundSearchEnabled();
int Profile_IsChannelListOptionEnabled();
int Profile_IsFTALimitEnabled();
int Profile_IsOtherModeSupportEnabled();
int Profile_IsVideoPlaybackEnabled();
int Profile_GetNumberOfPrimers();
int Profile_IsHDFilterEnabled();
int Profile_GetEpgDayMode();
int Profile_IsDeleteAndMoveUpEnabled();
int Profile_IsSDTServiceAdditionAllowed();
int Profile_IsAutozapEnabled();
int Profile_IsZiggoSupportEnabled();
bool Profile_GetMHEGIdentifier(char* buffer);
int Profile_GetSatelliteSupportEnabled();
int Profile_IsSatcoDXEnabled();
int Profile_GetDsmartSupportEnabled();
int Profile_GetAstraHDSupportEnabled();
int Profile_GetTKGSSupportEnabled();
int Profile_IsTkgstTestEnabled();
int Profile_GetOrfSupportEnabled();
int Profile_GetOrvantixSupportEnabled();
int Profile_GetFransatSupportEnabled();
int Profile_GetFastScanSupportEnabled();
bool Profile_GetTurksatProfile(char* buffer);
int Profile_GetRecordingEncryptionType();
int Profile_IsPVRPartitionFormatTypeCheckEnabled();
int Profile_IsExternalHarddiskEnabled();
int Profile_IsPVRFeaturesEnabled();
int Profile_IsAutoTimeshiftEnabled();
int Profile_GetAutoTimeshiftDelaySeconds();
int Profile_IsRetentionLimitEnabled();
int Profile_IsCopyNeverEnabled();
int Profile_IsHotelModeEnabled();
int Profile_GetHotelModeStartupPosition();
int Profile_GetNoSignalCounterValue();
int Profile_IsTimeFromNTPEnabled();
int Profile_IsSimpleHotelClockEnabled();
int Profile_IsCustomChannelListEnabled();
int Profile_IsOverrideSwVersionEnabled();
bool Profile_GetSwVersionNumber(char* buffer);
bool Profile_GetSwVersionPostfix(char* buffer);
int Profile_GetModelId();
bool Profile_GetDcfName(char* buffer);
bool Profile_GetOui(char* buffer);
bool Profile_GetSwProfileVersion(char* buffer);
int Profile_IsApplicationVersionActive();
int Profile_IsTestToolEnabled();
// The client networks the remote test server serves beside loopback, written as for the virtual
// remote ("10.0.0.0/8", "local", ...); empty when not set: the server then listens on loopback
// alone.
bool Profile_GetTestServerAllowedNetworks(char* buffer, unsigned size);
// Whether the remote test server runs the commands that erase stored data or restart the box for
// clients other than loopback (0 when not set: only loopback clients may).
int Profile_IsTestServerEraseAllowed();
// The factory test menu's PIN, a number of at most seven decimal digits (7250913 when not set).
int Profile_GetTestMenuPin();
// The code of at most four decimal digits that opens the hidden configuration menu from the
// first-time installation (never shown on screen).
int Profile_GetHiddenConfigurationCode();
// Whether a box without stored preferences and services runs the first-time installation (1 when
// not set; a box installed at the factory, or a test station, sets 0).
int Profile_IsFirstTimeInstallationEnabled();
int Profile_UseDevHdcpKeys();
int Profile_IsDebugPrintRemoteControlEnabled();
int Profile_IsCiPlusEnabled();
int Profile_IsIsbEnabled();
int Profile_GetSonyDemodSupportEnabled();
int Profile_IsISBProtocolEnabled();
int Profile_IsPatientlineEnabled();
int Profile_IsKalvixerEnabled();
int Profile_IsSdnsSupportEnabled();
int Profile_IsTelnetEnabled();
int Profile_IsAminoEnabled();
int Profile_IsRS232Enabled();
int Profile_IsUartDisabled();
bool Profile_GetPvrRecordingsPathSuffix(char* buffer);
// The film database service of the media browser's film details: its base URL (a bare host means
// https) and its key; none built in.
bool Profile_GetMovieDatabaseHost(char* buffer);
bool Profile_GetMovieDatabaseKey(char* buffer);
// The pattern the recordings' key is made from, as 32 hexadecimal digits (buffer of 33 bytes);
// false when the profile has none (the DVR layer then takes its built-in pattern).
bool Profile_GetRecordingKeyPattern(char* buffer);
bool Profile_GetWebServerType(char* buffer, int n);
bool Profile_GetWebDownloadAddress(char* buffer, int n);
bool Profile_GetWebUserName(char* buffer, int n);
bool Profile_GetWebUserPassword(char* buffer, int n);
int Profile_GetLanguageSelection(const char* key);
int Profile_GetCountrySupport(const char* key);
// kind 1 high definition, else standard definition.
int Profile_GetServiceRecordSpace(int kind);
int Profile_IsFTPUpgradeEnabled();

#endif
