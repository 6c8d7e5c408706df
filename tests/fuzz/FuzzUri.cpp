/*
 * Parses the whole input as one URI and folds its validity and the lengths of its parts into the
 * returned value.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "utilities/Uri.h"

#include <initializer_list>

unsigned fuzzUri(const uint8_t* data, size_t size) {
    UString text(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    Uri uri(text);
    unsigned h = uri.valid() ? 1u : 0u;
    h += uri.scheme().byteLength() + uri.hierPart().byteLength() + uri.path().byteLength();
    UString part;
    for (bool (Uri::*get)(UString&) const : {&Uri::authority, &Uri::userinfo, &Uri::host, &Uri::port, &Uri::query,
                                             &Uri::fragment}) {
        // The added 1 keeps a part that is present but empty apart from an absent one.
        if ((uri.*get)(part)) h = h * 31u + part.byteLength() + 1u;
    }
    return h;
}
