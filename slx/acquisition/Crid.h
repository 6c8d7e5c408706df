// Crid: a content reference identifier ("crid://authority/data") checked and split. Valid when
// the text is a URI of scheme "crid" (any case) with something after the authority (path, query
// or fragment) and neither user information nor a port.
#ifndef SLX_CRID_H
#define SLX_CRID_H

#include "utilities/Uri.h"

class Crid {
public:
    explicit Crid(const UString& text);

    bool valid() const { return m_valid; }
    UString scheme() const { return m_uri.scheme(); }
    UString hierPart() const { return m_uri.hierPart(); }
    UString path() const { return m_uri.path(); }
    bool authority(UString& out) const { return m_uri.authority(out); }
    bool host(UString& out) const { return m_uri.host(out); }
    bool query(UString& out) const { return m_uri.query(out); }
    bool fragment(UString& out) const { return m_uri.fragment(out); }
    // The path, then "?" and the query, then "#" and the fragment, where present.
    UString data() const;

private:
    Uri m_uri;
    bool m_valid;
};

#endif
