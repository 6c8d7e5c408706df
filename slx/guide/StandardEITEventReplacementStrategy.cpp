#include "slx/guide/StandardEITEventReplacementStrategy.h"

bool StandardEITEventReplacementStrategy::isReplaceable(const EITEventRecord& stored, const EITEventKey& incoming, bool) const {
    if (stored.state() == EVENT_BASIC && incoming.state() == EVENT_FULL) return true;
    if (!stored.languageCode().match(incoming.languageCode())) return true;
    if (stored.isActual() == incoming.isActual()) return stored.version() != incoming.version();
    if (!stored.isActual() || incoming.isActual()) return true;
    if (stored.version() == incoming.version()) return false;
    return stored.timeRange().startsBefore(incoming.timeRange());
}
