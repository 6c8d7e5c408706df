/*
 * Compares and edits component lists in which a field may hold a wildcard. The look-ups, contains
 * and changed, go through matches and honour wildcards, while the removals compare one field
 * exactly. Order therefore matters: once fillProgramme has replaced programme 0, removeProgramme
 * can take out entries it would have kept before.
 */
#include "slx/selection/ServiceComponentLists.h"

namespace {

bool wildTag(unsigned tag) { return tag == ServiceComponent::UNTAGGED || tag == ServiceComponent::NOT_WANTED; }

}  // namespace

// Each line rejects the pair only when the fields differ and neither is a wildcard: PIDs 100 and
// 200 fail, 100 and 8192 pass.
bool ServiceComponentLists::matches(const ServiceComponent& a, const ServiceComponent& b) {
    if (a.programNumber != b.programNumber && a.programNumber != 0 && b.programNumber != 0) return false;
    if (a.type != b.type && a.type != ServiceComponent::NO_TYPE && b.type != ServiceComponent::NO_TYPE) return false;
    if (a.componentTag != b.componentTag && !wildTag(a.componentTag) && !wildTag(b.componentTag)) return false;
    if (a.pid != b.pid && a.pid != ServiceComponent::NO_PID && b.pid != ServiceComponent::NO_PID) return false;
    if (a.streamType != b.streamType && a.streamType != 0 && b.streamType != 0) return false;
    if (a.language != b.language && a.language != LanguageCode("") && b.language != LanguageCode("")) return false;
    return true;
}

bool ServiceComponentLists::contains(const ArrayOfServiceComponent& list, const ServiceComponent& component) {
    for (const ServiceComponent& entry : list) {
        if (matches(entry, component)) return true;
    }
    return false;
}

// Order does not count, and one entry of after may match several of before.
bool ServiceComponentLists::changed(const ArrayOfServiceComponent& before, const ArrayOfServiceComponent& after) {
    if (before.size() != after.size()) return true;
    for (const ServiceComponent& entry : before) {
        if (!contains(after, entry)) return true;
    }
    return false;
}

// An entry without a type stays unless NO_TYPE itself is asked for; the rest keep their order.
void ServiceComponentLists::removeType(ArrayOfServiceComponent& list, ServiceComponent::Type type) {
    ArrayOfServiceComponent kept;
    for (const ServiceComponent& entry : list) {
        if (entry.type != type) kept.push_back(entry);
    }
    list = kept;
}

void ServiceComponentLists::removeProgramme(ArrayOfServiceComponent& list, unsigned programNumber) {
    ArrayOfServiceComponent kept;
    for (const ServiceComponent& entry : list) {
        if (entry.programNumber != programNumber) kept.push_back(entry);
    }
    list = kept;
}

// A filled entry no longer matches components of other programmes.
void ServiceComponentLists::fillProgramme(ArrayOfServiceComponent& list, unsigned programNumber) {
    for (ServiceComponent& entry : list) {
        if (entry.programNumber == 0) entry.programNumber = programNumber;
    }
}

// Tag, PID and stream type are wildcards, so these fields rule out no component of the type.
ServiceComponent ServiceComponentLists::defaultEntry(ServiceComponent::Type type, unsigned programNumber) {
    return ServiceComponent(programNumber, type, ServiceComponent::NOT_WANTED, ServiceComponent::NO_PID, 0, LanguageCode());
}
