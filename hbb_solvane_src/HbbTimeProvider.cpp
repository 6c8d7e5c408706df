/*
 * Gives the clock's local time with its distance to UTC, and separately remembers the internet
 * connection state.
 */
#include "hbb_solvane_src/HbbTimeProvider.h"

#include "hbb_solvane_src/HbbControlApiAccess.h"
#include "ivra/InternetParams.h"

bool HbbTimeProvider::getDateTime(DateTime& local, int& offsetMinutes) {
    if (!m_clock.isBroadcastTimeKnown()) return false;
    const DateTime utc = m_clock.currentUtc();
    local = m_clock.localOf(utc);
    // UTC 12:00 with local 13:00 gives -60.
    offsetMinutes = int((int64_t(utc.cTime32()) - int64_t(local.cTime32())) / 60);
    return true;
}

void HbbTimeProvider::internetStatusUpdatedEvent(const InternetParams& params) { m_connected = params.connected(); }
