#include "slx/acquisition/Crid.h"

Crid::Crid(const UString& text) : m_uri(text), m_valid(false) {
    if (!m_uri.valid()) return;
    UString scheme = m_uri.scheme();
    scheme.toLower();
    UString ignored;
    m_valid = scheme == "crid" && !data().empty() && !m_uri.userinfo(ignored) && !m_uri.port(ignored);
}

UString Crid::data() const {
    UString out = m_uri.path();
    UString part;
    if (m_uri.query(part)) {
        out.append("?");
        out.append(part);
    }
    if (m_uri.fragment(part)) {
        out.append("#");
        out.append(part);
    }
    return out;
}
