// PreferredServiceNameFinder: the service name a broadcaster chose for one event. The event names
// an entry (preferred name identifier descriptor) of the service's preferred name list (in the
// service's SDT entry, after a private data specifier); the list has names per language, and
// the viewer's languages choose among them.
#ifndef SLX_PREFERREDSERVICENAMEFINDER_H
#define SLX_PREFERREDSERVICENAMEFINDER_H

#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/descriptors/Descriptor.h"
#include "utilities/QuoltString.h"
#include "utilities/UString.h"

class PreferredNameListDescriptor;
class SDT;

class PreferredServiceNameFinder {
public:
    enum : unsigned { TAG = 0x84, UK_SPECIFIER = 0x233A, OTHER_SPECIFIER = 0x28 };

    // The service's list descriptor: the first after the UK specifier, else after 0x28, else
    // after any specifier; the null view when none.
    static Descriptor preferredNameList(unsigned sid, const SDT& sdt);
    // The index of the list's language that comes first in the viewer's order (0 when none does).
    static int getNameLanguageIndex(const PreferredNameListDescriptor& list, const ArrayOfLanguageCode& languages);
    // The raw bytes of the name with the id in the chosen language (empty when none).
    static quolt::String getPreferredName(const PreferredNameListDescriptor& list, unsigned char nameId,
                                          const ArrayOfLanguageCode& languages);
    // Both decoded names; false for name id 0, no list or no (or an empty) name.
    static bool getPreferredServiceName(const SDT& sdt, const ArrayOfLanguageCode& languages, unsigned sid, unsigned char nameId,
                                        UString& name, UString& shortName);
};

#endif
