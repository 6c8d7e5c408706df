// The control task's related content queries: the links and icons that the related content
// tables of a service offer, read from the related content hub of the selected tuner.
#include "ivra/IVRAControlTask.h"

#include "slx/acquisition/AnyRCTHub.h"
#include "slx/acquisition/RCTClient.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/tables/RCT.h"
#include "slx/tables/RCTSubtableConstIterator.h"

namespace {

enum : unsigned { ANY_SERVICE = 0xFFFF };

}  // namespace

// The RCTs of the service (handle 0: the current one) from the selected tuner's hub; for the
// current service without its own, those kept under 0xFFFF.
bool IVRAControlTask::getRCTEntries(int handle, ArrayOfRCTEntry& entries) {
    int current = getCurrentService();
    if (handle == 0) handle = current;
    Service service;
    if (!lookupService(handle, service)) return false;
    AnyRCTHub* hub = m_collaborators.rctHubs[m_selectedTuner.load() != 0 ? 1 : 0];
    if (hub == nullptr) return false;
    if (hub->getRCTs(service.id(), entries)) return true;
    return handle == current && hub->getRCTs(ANY_SERVICE, entries);
}

bool IVRAControlTask::queryRCTLinkInfo(int handle, ArrayOfRCTLinkInfo& links) {
    ArrayOfRCTEntry entries;
    if (!getRCTEntries(handle, entries)) return false;
    links.clear();
    bool added = false;
    for (const RCTEntry& entry : entries) {
        if (entry.rct.isNull()) continue;
        TaskLock lock(*this);
        for (RCTSubtableConstIterator it = entry.rct->begin(); it != entry.rct->end(); ++it) {
            unsigned count = it.linkCount();
            for (unsigned i = 0; i < count; ++i) {
                RCTLinkInfo link;
                if (!it.getLinkInfo(i, link)) continue;
                links.push_back(link);
                added = true;
            }
        }
    }
    return added;
}

// Every RCT is asked in turn, so when several carry the icon the last one supplies it.
bool IVRAControlTask::queryRCTIconInfo(int handle, int iconId, RCTIconInfo& icon) {
    if (iconId == 0) return false;
    ArrayOfRCTEntry entries;
    if (!getRCTEntries(handle, entries)) return false;
    bool found = false;
    for (const RCTEntry& entry : entries) {
        if (entry.rct.isNull()) continue;
        // A try that fails part way must not spoil an icon found in an earlier table.
        RCTIconInfo tried;
        tried.iconData = icon.iconData;
        TaskLock lock(*this);
        if (RCTClient::getIcon(static_cast<unsigned char>(iconId), entry.rct, tried)) {
            icon = tried;
            found = true;
        }
    }
    return found;
}
