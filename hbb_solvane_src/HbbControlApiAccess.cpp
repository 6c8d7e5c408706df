#include "hbb_solvane_src/HbbControlApiAccess.h"

#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "utilities/os/zidad_os.h"

int HbbControlApiAccess::serviceStatus() { return int(m_control.queryServiceStatus()); }

AnyMediaPlayerInterface* HbbControlApiAccess::requestMediaPlayerInterface() {
    return m_control.requestMediaPlayerInterface();
}

void HbbControlApiAccess::releaseMediaPlayerInterface(AnyMediaPlayerInterface* player) {
    m_control.releaseMediaPlayerInterface(player);
}

void HbbControlApiAccess::sleepMs(unsigned ms) { ZIDAD_Sleep(ms); }

bool HbbControlApiAccess::isSelectedTunerRecording() {
    IVRADvrInterface* dvr = m_control.dvr();
    return dvr != nullptr && dvr->isTunerRecording(m_control.getSelectedTuner());
}

bool HbbControlApiAccess::queryPlaybackSpeed(int recordingId, int& speed) {
    IVRADvrInterface* dvr = m_control.dvr();
    return dvr != nullptr && dvr->queryPlaybackSpeed(recordingId, speed);
}

bool HbbControlApiAccess::setPlaybackSpeed(int speed) {
    IVRADvrInterface* dvr = m_control.dvr();
    return dvr != nullptr && dvr->setPlaybackSpeed(speed);
}

bool HbbControlApiAccess::queryPlaybackPosition(int& first, int& second) {
    IVRADvrInterface* dvr = m_control.dvr();
    return dvr != nullptr && dvr->queryPlaybackPosition(first, second);
}

bool HbbControlApiAccess::setPlaybackPosition(int seconds) {
    IVRADvrInterface* dvr = m_control.dvr();
    return dvr != nullptr && dvr->setPlaybackPosition(seconds);
}

TimerServicesHandle* HbbControlApiAccess::startTimer(AnyTimeoutHandler& handler, int id, int delayMs) {
    return m_control.controlTask().startTimer(handler, id, delayMs);
}

bool HbbControlApiAccess::isBroadcastTimeKnown() { return m_control.isBroadcastTimeKnown(); }

DateTime HbbControlApiAccess::currentUtc() { return m_control.getCurrentDateTime(); }

DateTime HbbControlApiAccess::localOf(const DateTime& utc) { return m_control.localDateTime(utc, nullptr); }
