// ExtendedEventDescription: the items (description and text) and the joined text of an
// event's extended event descriptors, as EITEventDescriptorList::extendedEventDescription
// adds them.
#ifndef SLX_EXTENDEDEVENTDESCRIPTION_H
#define SLX_EXTENDEDEVENTDESCRIPTION_H

#include "utilities/UString.h"

#include <vector>

struct ExtendedEventItem {
    UString description;
    UString text;
};

struct ExtendedEventDescription {
    std::vector<ExtendedEventItem> items;
    UString text;
};

#endif
