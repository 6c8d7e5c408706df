/*
 * Asks each tuner in turn and admits the service at the first match, so with no matching tuner the
 * view excludes it.
 */
#include "app/servicelistviews/RestrictedViewMemberRule.h"

#include "app/servicelistviews/AnyTunerManager.h"

bool RestrictedViewMemberRule::isServiceInView(int service, int, ServiceType) {
    const int tuners = m_tuners.getNumberOfTuners();
    for (int tuner = 0; tuner < tuners; ++tuner) {
        if (m_tuners.isServiceIndexOnCurrentTransportStream(tuner, service)) return true;
    }
    return false;
}
