// Curl::FormSimple: form text "name=value&name=value" for POST bodies, each byte other than
// letters, digits and "*-._" written as "%XX", a space as "+".
#ifndef NETWORK_CURLFORMSIMPLE_H
#define NETWORK_CURLFORMSIMPLE_H

#include "utilities/QuoltString.h"

namespace Curl {

class FormSimple {
public:
    void add(const char* name, const char* value);
    void clear() { m_text.clear(); }
    const char* charArray() const { return m_text.charArray() != nullptr ? m_text.charArray() : ""; }
    unsigned length() const { return m_text.length(); }

private:
    void encode(const char* text);
    quolt::String m_text;
};

}  // namespace Curl

#endif
