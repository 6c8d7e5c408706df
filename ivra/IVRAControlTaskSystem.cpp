// Time, power and system control: thin operations that pass the control API's requests to the
// time keeper, the root object's standby, the persistent storage and the porting layer, with the
// argument conversions and bounds of the API; and the removable device reports turned into
// events.
#include "ivra/AnyTestTool.h"
#include "ivra/IPParams.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/SocketManager.h"
#include "ivra/StandardSettop.h"
#include "ivra/Startup.h"
#include "ivra/StartupLog.h"
#include "ivra/diru/DiruNvm.h"
#include "network/InternetMonitor.h"
#include "porting/media/zaz_video.h"
#include "porting/system/zaz_download.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_fs_backup.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_ip.h"
#include "porting/system/zaz_remote_control.h"
#include "porting/system/zaz_virtual_remote.h"
#include "profile/nvds/AnyPersistentStorage.h"
#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/acquisition/TimeKeeper.h"
#include "slx/av/AudioIF.h"
#include "slx/core/SIText.h"
#include "slx/selection/AnyMHEGClient.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/servicelist/AnySetTop.h"
#include "utilities/os/zidad_os.h"

namespace {

const char kModule[] = "slx/ivracontroltask";

enum : unsigned { HDD_START_SETTLE_MS = 1500, MAX_OFFSET_HOURS = 100 };

// Two decimal digits (below 100) as one BCD byte.
unsigned toBcd(unsigned value) { return (value / 10) << 4 | (value % 10); }

// A block of the application: 100 to 65535, tested as one unsigned comparison.
bool isApplicationBlock(int block) {
    return static_cast<unsigned>(block) - IVRAControlTask::FIRST_APPLICATION_BLOCK <
           static_cast<unsigned>(IVRAControlTask::LAST_APPLICATION_BLOCK - IVRAControlTask::FIRST_APPLICATION_BLOCK + 1);
}

}  // namespace

// ---- Time ----

TimeKeeper* IVRAControlTask::fullTimeKeeper() const { return m_setTop.timeKeeper(); }

DateTime IVRAControlTask::getCurrentDateTime() const {
    return m_collaborators.timeKeeper != nullptr ? m_collaborators.timeKeeper->getUTC(false) : DateTime();
}

DateTime IVRAControlTask::getStoredDateTime() const {
    TimeKeeper* keeper = fullTimeKeeper();
    return keeper != nullptr ? keeper->getStoredUTC() : DateTime();
}

void IVRAControlTask::setTimezone(Timezone timezone) {
    if (m_collaborators.timeKeeper != nullptr) m_collaborators.timeKeeper->setTimezone(timezone);
}

void IVRAControlTask::overrideTimezoneOffset(bool on) {
    if (m_collaborators.timeKeeper != nullptr) m_collaborators.timeKeeper->overrideOffsetFromUTC(on);
}

// The time keeper takes its offset as signed BCD hhmmss (+0x013000 is an hour and a half ahead),
// the form of the broadcast's own local time offsets; the API gives seconds. The hours, minutes
// and seconds are cut by truncating division and written as BCD digits, the sign kept apart, so
// that an offset such as -5400 s or +5:30 reaches the clock as the time it means (written as
// plain binary fields, minutes of 10 and more would be read as other BCD digits). An offset of
// 100 hours or more has no BCD form and is ignored.
void IVRAControlTask::setOverrideTimezoneOffsetValue(int seconds) {
    AnyTimeKeeper* keeper = m_collaborators.timeKeeper;
    if (keeper == nullptr) return;
    long long magnitude = seconds < 0 ? -static_cast<long long>(seconds) : seconds;
    if (magnitude >= MAX_OFFSET_HOURS * 3600LL) return;
    unsigned hours = static_cast<unsigned>(magnitude / 3600);
    unsigned minutes = static_cast<unsigned>(magnitude % 3600 / 60);
    unsigned rest = static_cast<unsigned>(magnitude % 60);
    int bcd = static_cast<int>(toBcd(hours) << 16 | toBcd(minutes) << 8 | toBcd(rest));
    keeper->overrideOffsetFromUTC(true);
    keeper->setOffsetFromUTC(seconds < 0 ? -bcd : bcd);
}

DateTime IVRAControlTask::localDateTime(const DateTime& utc, TimeConversionAmbiguity* ambiguity) const {
    DateTime local(utc);
    TimeConversionAmbiguity own = AMBIGUITY_NONE;
    if (m_collaborators.timeKeeper != nullptr) m_collaborators.timeKeeper->convertUTCToLocal(local, ambiguity != nullptr ? *ambiguity : own);
    return local;
}

DateTime IVRAControlTask::utcDateTime(const DateTime& local, TimeConversionStatus* status, TimeConversionAmbiguity ambiguity) const {
    DateTime utc(local);
    TimeConversionStatus own = CONVERSION_ORDINARY;
    if (m_collaborators.timeKeeper != nullptr) m_collaborators.timeKeeper->convertLocalToUTC(utc, status != nullptr ? *status : own, ambiguity);
    return utc;
}

bool IVRAControlTask::isLocalTimeOffsetKnown() const {
    return m_collaborators.timeKeeper != nullptr && m_collaborators.timeKeeper->isLocalTimeOffsetKnown();
}

bool IVRAControlTask::isBroadcastTimeKnown() const {
    return m_collaborators.timeKeeper != nullptr && m_collaborators.timeKeeper->isBroadcastTimeKnown();
}

void IVRAControlTask::setCurrentDateTime(const DateTime& time) {
    if (m_collaborators.timeKeeper != nullptr) m_collaborators.timeKeeper->setCurrentDateTime(time);
}

void IVRAControlTask::enableCurrentDateTimeAutoUpdate(bool enabled) {
    if (m_collaborators.timeKeeper != nullptr) m_collaborators.timeKeeper->enableCurrentDateTimeAutoUpdate(enabled);
}

bool IVRAControlTask::isCurrentDateTimeAutoUpdateEnabled() const {
    return m_collaborators.timeKeeper != nullptr && m_collaborators.timeKeeper->isCurrentDateTimeAutoUpdateEnabled();
}

bool IVRAControlTask::getCachedLocalTimeOffsetDetails(unsigned short& dateOfChange, unsigned& timeOfChange,
                                                      unsigned short& nextTimeOffset, unsigned short& localTimeOffset, int& polarity) {
    TimeKeeper* keeper = fullTimeKeeper();
    return keeper != nullptr && keeper->getCachedLocalTimeOffsetDetails(dateOfChange, timeOfChange, nextTimeOffset, localTimeOffset, polarity);
}

// ---- Standby and power ----

bool IVRAControlTask::enterStandbyMode(unsigned long seconds) { return m_setTop.enterStandby(seconds); }

int IVRAControlTask::powerUpReason() { return ZAZ_HardwarePowerUpReason(); }

bool IVRAControlTask::activeStandby(ZAZ_HardwareActiveStandbyAction action) { return ZAZ_HardwareActiveStandby(action) == 1; }

bool IVRAControlTask::enterLowPowerMode(unsigned timeout) { return ZAZ_LowPowerModeSleep(timeout) == 1; }

int IVRAControlTask::queryLowPowerExitType() { return ZAZ_LowPowerModeQueryExitType(); }

bool IVRAControlTask::queryLowPowerKeypress(ZAZ_keypressId& key) {
    int code = 0;
    if (ZAZ_LowPowerModeQueryKeypress(&code) == 0) return false;
    key = static_cast<ZAZ_keypressId>(code);
    return true;
}

unsigned IVRAControlTask::queryLowPowerModeVersion() { return ZAZ_LowPowerModeQueryVersion(); }

void IVRAControlTask::setPowerUpMode(char mode) { ZAZ_LowPowerSetPowerUpMode(mode); }

void IVRAControlTask::initialiseLowPowerLocalKeys() { ZAZ_LowPowerLocalKeysInit(); }

void IVRAControlTask::systemReset() { ZAZ_HardwareReset(); }

void IVRAControlTask::warmReset() { ZAZ_WarmReset(); }

// The disk needs a moment after its partitions are mounted before it is used.
void IVRAControlTask::startHDD() {
    ZAZ_P_startHDD();
    ZIDAD_Sleep(HDD_START_SETTLE_MS);
}

void IVRAControlTask::stopHDD() { ZAZ_P_stopHDD(); }

// ---- The application's persistent blocks ----

bool IVRAControlTask::writeToPersistentStorage(int block, unsigned long key, unsigned long offset, unsigned long size,
                                               const void* data) {
    AnyPersistentStorage* storage = m_collaborators.storage;
    if (!isApplicationBlock(block) || storage == nullptr) return false;
    return storage->write(static_cast<uint16_t>(block), static_cast<uint32_t>(key), static_cast<uint32_t>(offset),
                          static_cast<uint32_t>(size), data);
}

bool IVRAControlTask::readFromPersistentStorage(int block, unsigned long key, unsigned long offset, unsigned long size, void* data) {
    AnyPersistentStorage* storage = m_collaborators.storage;
    if (!isApplicationBlock(block) || storage == nullptr) return false;
    return storage->read(static_cast<uint16_t>(block), static_cast<uint32_t>(key), static_cast<uint32_t>(offset),
                         static_cast<uint32_t>(size), data);
}

bool IVRAControlTask::removeFromPersistentStorage(int block) {
    AnyPersistentStorage* storage = m_collaborators.storage;
    if (!isApplicationBlock(block) || storage == nullptr) return false;
    return storage->removeAll(static_cast<uint16_t>(block));
}

// The MHEG "pst://" files go with the set-top's own store; the engine is told, so that its
// store forgets the files it knew.
bool IVRAControlTask::resetPersistentStorage() {
    bool cleared = clearMhegPersistentStorage();
    DIRU_NvmNotifyStoreReset();
    bool storage = m_collaborators.storage != nullptr && m_collaborators.storage->clear();
    return cleared && storage;
}

bool IVRAControlTask::restorePersistentStorage() {
    return m_collaborators.storage != nullptr && m_collaborators.storage->restoreFromBackup();
}

// ---- Front panel, keys and hardware ----

bool IVRAControlTask::setFrontPanelDisplay(ZAZ_FrontPanelData* data, bool flag) {
    return ZAZ_HardwareFrontPanelDisplay(data, flag ? 1 : 0) == 1;
}

bool IVRAControlTask::setLed(unsigned led, unsigned state) {
    return ZAZ_HardwareLed(static_cast<int>(led), static_cast<int>(state)) == 1;
}

bool IVRAControlTask::setKeyRepeatParameters(unsigned delayMs, unsigned periodMs) {
    return ZAZ_SetKeyRepeatParameters(static_cast<int>(delayMs), static_cast<int>(periodMs)) == 1;
}

bool IVRAControlTask::setKeyRepeatOn(ZAZ_keypressId key) { return ZAZ_KeyRepeatOn(key) == 1; }

bool IVRAControlTask::setKeyRepeatOff(ZAZ_keypressId key) { return ZAZ_KeyRepeatOff(key) == 1; }

bool IVRAControlTask::isKeyRepeatOn(ZAZ_keypressId key) { return ZAZ_IsKeyRepeatOn(key) == 1; }

bool IVRAControlTask::uploadHWConfig() { return ZAZ_FsUploadHWConfig() == 1; }

bool IVRAControlTask::downloadHWConfig(const char* path) { return ZAZ_FsDownloadHWConfig(path) == 1; }

void IVRAControlTask::reReadHWConfiguration() { ZAZ_RemoteReReadHWConfig(); }

bool IVRAControlTask::backUpFlashFiles(bool flag) { return ZAZ_FsBackupFlashFiles(flag ? 1 : 0, 0) == 1; }

bool IVRAControlTask::recoverFlashFiles(bool flag) { return ZAZ_FsLoadFromBackup(flag ? 1 : 0, 0) == 1; }

int IVRAControlTask::clearBackedUpFlashFiles() { return ZAZ_FsClearBackedkupFlashFiles(); }

bool IVRAControlTask::virtualRemoteInit() { return ZAZ_VirtualRemoteInit() == 1; }

bool IVRAControlTask::IsStartUrlValid() { return ZAZ_IsStartUrlValid() == 1; }

bool IVRAControlTask::UpdateProfileFiles(const char*) { return ZAZ_UpdateProfileFiles() == 1; }

bool IVRAControlTask::isIPTVEnabled() { return ZAZ_IsIPTVEnabled() == 1; }

bool IVRAControlTask::IsiPhoneConnected() { return ZAZ_IsIphoneConnected() == 1; }

// ---- Other system operations ----

void IVRAControlTask::setHttpProxySettings(const IPProxyParams& parameters) { ZAZ_SetHttpProxy(parameters.proxy.charArray()); }

// The UI's hold on the DSM-CC filters goes to the MHEG client (which leaves them running).
void IVRAControlTask::suspendDsmccFilters(int tuner) {
    if (m_mheg != nullptr) m_mheg->suspendDsmccFilteringByUI(tuner);
}

void IVRAControlTask::resumeDsmccFilters(int tuner) {
    if (m_mheg != nullptr) m_mheg->resumeDsmccFilteringByUI(tuner);
}

bool IVRAControlTask::sendSocket(unsigned port, const UString& text) {
    Solvane::SocketManager* manager = m_setTop.getSocketManager();
    return manager != nullptr && manager->sendSocket(port, text);
}

// Through the root object's test tool to the remote test server's client.
void IVRAControlTask::sendReplyToKalvixer(const UString& text) {
    StandardSettop* root = solvaneGetGlobalSetTop();
    AnyTestTool* tool = root != nullptr ? root->testTool() : nullptr;
    if (tool == nullptr || !tool->sendServerReply(text)) StartupLog::absent(kModule, "KalvixServer::sendReply", "test and diagnostics");
}

void IVRAControlTask::postConnectivityLog(UString& text) {
    if (m_collaborators.internetMonitor != nullptr) {
        m_collaborators.internetMonitor->postConnectivityLog(text);
    } else {
        StartupLog::absent(kModule, "postConnectivityLog", "networking and DLNA glue");
    }
}

void IVRAControlTask::postChannelInfoLog(UString& text) {
    if (m_collaborators.internetMonitor != nullptr) {
        m_collaborators.internetMonitor->postChannelInfoLog(text);
    } else {
        StartupLog::absent(kModule, "postChannelInfoLog", "networking and DLNA glue");
    }
}

void IVRAControlTask::postPortalUrlLog(UString& text) {
    if (m_collaborators.internetMonitor != nullptr) {
        m_collaborators.internetMonitor->postPortalUrlLog(text);
    } else {
        StartupLog::absent(kModule, "postPortalUrlLog", "networking and DLNA glue");
    }
}

void IVRAControlTask::postExtendedTvLog(UString& text) {
    if (m_collaborators.internetMonitor != nullptr) {
        m_collaborators.internetMonitor->postExtendedTvLog(text);
    } else {
        StartupLog::absent(kModule, "postExtendedTvLog", "networking and DLNA glue");
    }
}

void IVRAControlTask::playBeep() {
    if (m_collaborators.audio != nullptr) m_collaborators.audio->playADBeep();
}

bool IVRAControlTask::setDefaultSITextTable(int table) { return table >= 0 && SIText::setDefaultSiTable(static_cast<unsigned>(table)); }

void IVRAControlTask::setURIMacrovisionUsage(bool enabled) { ZAZ_VideoSetURIMacrovision(enabled ? 1u : 0u); }

bool IVRAControlTask::isRetentionLimitEnable() const {
    ServiceSupervisor* main = mainSupervisorObject();
    return main != nullptr && main->isRetentionLimitEnable();
}

// ---- Removable devices ----

void IVRAControlTask::notifyRemovableDeviceStateChange(ZAZ_RemovableDeviceStatus status, const char* name, ZAZ_RemovableDeviceType type,
                                                       unsigned drive, fs_type_t fs) {
    RemovableDeviceType kind = static_cast<RemovableDeviceType>(type != ZAZ_REMOVABLE_USB_MASS_STORAGE ? 2 : 0);
    FileSystemFormatType format = static_cast<FileSystemFormatType>(fs);
    switch (static_cast<int>(status)) {
    case 0:
        m_removableDeviceStatePublisher.deviceConnectedReadOnly(name, drive, kind, format);
        break;
    case 1:
        m_removableDeviceStatePublisher.deviceConnectedReadWrite(name, drive, kind, format);
        break;
    case 2:
        m_removableDeviceStatePublisher.deviceDisconnected(name, drive, kind);
        break;
    default:
        break;
    }
}
