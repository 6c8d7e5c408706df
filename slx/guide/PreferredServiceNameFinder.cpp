/*
 * Looks up a broadcaster's chosen service name in two steps: first the list descriptor of the
 * service's SDT entry, then the name with the wanted id in the best language. The methods are
 * static and keep no state; getPreferredServiceName runs the whole chain and writes its outputs
 * only when a name was found.
 */
#include "slx/guide/PreferredServiceNameFinder.h"

#include "slx/core/SIText.h"
#include "slx/descriptors/PreferredNameListDescriptor.h"
#include "slx/tables/SDT.h"
#include "slx/tables/SDTSubtableConstIterator.h"

Descriptor PreferredServiceNameFinder::preferredNameList(unsigned sid, const SDT& sdt) {
    SDTSubtableConstIterator entry = sdt.find(sid);
    if (!(entry != sdt.end())) return Descriptor();
    // The order is the priority: a list under a later specifier is used only when the earlier ones
    // gave none.
    static const unsigned specifiers[] = {UK_SPECIFIER, OTHER_SPECIFIER, 0};
    for (unsigned specifier : specifiers) {
        Descriptor d = entry.privateDescriptor(TAG, specifier);
        if (!d.isNull()) return d;
    }
    return Descriptor();
}

// The viewer's order decides, not the list's. With a list of swe, fin and a viewer wanting nor,
// fin, nor matches nothing and fin gives index 1.
int PreferredServiceNameFinder::getNameLanguageIndex(const PreferredNameListDescriptor& list, const ArrayOfLanguageCode& languages) {
    unsigned count = list.numberOfLanguages();
    for (const LanguageCode& wanted : languages) {
        // Works on a copy, as the caller's array is const; the list's codes are compared as they
        // are returned.
        LanguageCode normalised = wanted;
        normalised.normalise();
        for (unsigned l = 0; l < count; ++l) {
            if (list.langCode(l) == normalised) return static_cast<int>(l);
        }
    }
    return 0;
}

quolt::String PreferredServiceNameFinder::getPreferredName(const PreferredNameListDescriptor& list, unsigned char nameId,
                                                           const ArrayOfLanguageCode& languages) {
    unsigned l = static_cast<unsigned>(getNameLanguageIndex(list, languages));
    unsigned names = list.numberOfNames(l);
    for (unsigned n = 0; n < names; ++n) {
        // A name that cannot be located ends the search before its id is read.
        if (list.findName(n, l) == nullptr) break;
        if (list.id(n, l) == nameId) return list.name(n, l);
    }
    return quolt::String();
}

bool PreferredServiceNameFinder::getPreferredServiceName(const SDT& sdt, const ArrayOfLanguageCode& languages, unsigned sid,
                                                         unsigned char nameId, UString& name, UString& shortName) {
    if (nameId == 0) return false;
    Descriptor found = preferredNameList(sid, sdt);
    if (found.isNull()) return false;
    quolt::String raw = getPreferredName(PreferredNameListDescriptor(found), nameId, languages);
    if (raw.empty()) return false;
    SIText::extractLongName(raw, name);
    SIText::extractShortName(raw, shortName);
    return true;
}
