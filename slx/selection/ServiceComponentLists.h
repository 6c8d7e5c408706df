// ServiceComponentLists: the matching rule of a supervisor's component lists. A component is in
// a list when some entry matches it field by field, where a field matches when both are equal or
// either holds its wildcard: programme 0, type 0, component tag 511 or 256, PID 8192, stream type
// 0, an empty language.
#ifndef SLX_SERVICECOMPONENTLISTS_H
#define SLX_SERVICECOMPONENTLISTS_H

#include "slx/tables/ServiceComponent.h"

class ServiceComponentLists {
public:
    static bool matches(const ServiceComponent& a, const ServiceComponent& b);
    static bool contains(const ArrayOfServiceComponent& list, const ServiceComponent& component);
    // The lists differ in size, or some entry of before has no match in after.
    static bool changed(const ArrayOfServiceComponent& before, const ArrayOfServiceComponent& after);
    static void removeType(ArrayOfServiceComponent& list, ServiceComponent::Type type);
    static void removeProgramme(ArrayOfServiceComponent& list, unsigned programNumber);
    // Programme number 0 becomes the given one.
    static void fillProgramme(ArrayOfServiceComponent& list, unsigned programNumber);
    // The default entry of a type: programme 0, tag 256, PID 8192, stream type 0, no language;
    // it leaves the choice of the type to the runner's preferences.
    static ServiceComponent defaultEntry(ServiceComponent::Type type, unsigned programNumber = 0);
};

#endif
