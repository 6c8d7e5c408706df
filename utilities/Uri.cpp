#include "utilities/Uri.h"

#include <cstring>

namespace {

bool isLetter(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
bool isDigit(unsigned char b) { return b >= '0' && b <= '9'; }
bool isHexDigit(unsigned char b) { return isDigit(b) || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F'); }
bool isSchemeCharacter(unsigned char b) { return isLetter(b) || isDigit(b) || b == '+' || b == '.' || b == '-'; }

}  // namespace

Uri::Uri(const UString& text)
    : m_text(text),
      m_schemeLength(0),
      m_hierPartOffset(0),
      m_hierPartLength(0),
      m_authorityOffset(0),
      m_authorityLength(0),
      m_userinfoOffset(0),
      m_userinfoLength(0),
      m_portOffset(0),
      m_portLength(0),
      m_hostOffset(0),
      m_hostLength(0),
      m_pathOffset(0),
      m_pathLength(0),
      m_queryOffset(0),
      m_queryLength(0),
      m_fragmentOffset(0),
      m_fragmentLength(0),
      m_valid(false) {
    m_valid = validate();
}

UString Uri::scheme() const { return UString(m_text, 0, m_schemeLength); }

UString Uri::hierPart() const { return UString(m_text, m_hierPartOffset, m_hierPartLength); }

UString Uri::path() const { return UString(m_text, m_pathOffset, m_pathLength); }

bool Uri::component(unsigned offset, unsigned length, UString& out) const {
    if (offset == 0) return false;
    out = UString(m_text, offset, length);
    return true;
}

bool Uri::authority(UString& out) const { return component(m_authorityOffset, m_authorityLength, out); }
bool Uri::userinfo(UString& out) const { return component(m_userinfoOffset, m_userinfoLength, out); }
bool Uri::host(UString& out) const { return component(m_hostOffset, m_hostLength, out); }
bool Uri::port(UString& out) const { return component(m_portOffset, m_portLength, out); }
bool Uri::query(UString& out) const { return component(m_queryOffset, m_queryLength, out); }
bool Uri::fragment(UString& out) const { return component(m_fragmentOffset, m_fragmentLength, out); }

// Offset of the first byte at or after start that is one of stops, or the text's end.
unsigned Uri::findFirstOf(unsigned start, const char* stops) const {
    unsigned end = m_text.byteLength();
    for (unsigned i = start; i < end; ++i) {
        if (at(i) != 0 && strchr(stops, at(i)) != nullptr) return i;
    }
    return end;
}

// The whole check: scheme ":" hier-part [ "?" query ] [ "#" fragment ], failing at the first
// step that fails.
bool Uri::validate() {
    if (!validateScheme() || !validateHierPart()) return false;
    unsigned afterPath = m_pathOffset + m_pathLength;
    if (!validateQuery(afterPath)) return false;
    unsigned afterQuery = m_queryOffset != 0 ? m_queryOffset + m_queryLength : afterPath;
    return validateFragment(afterQuery);
}

// The longest run of scheme characters from the start, followed by ":".
bool Uri::validateScheme() {
    unsigned end = m_text.byteLength();
    unsigned i = 0;
    while (i < end && isSchemeCharacter(at(i))) ++i;
    if (i < end && bit7Set(at(i))) return false;
    if (i == 0 || i >= end || at(i) != ':') return false;
    m_schemeLength = i;
    return true;
}

// After the ":": "//" authority and then a path, or a path alone; the hier-part runs to the
// first "?" or "#".
bool Uri::validateHierPart() {
    unsigned start = m_schemeLength + 1;
    unsigned end = findFirstOf(start, "?#");
    unsigned pathStart = start;
    if (start + 1 < m_text.byteLength() && at(start) == '/' && at(start + 1) == '/') {
        unsigned authorityStart = start + 2;
        unsigned authorityEnd = findFirstOf(authorityStart, "/?#");
        m_authorityOffset = authorityStart;
        m_authorityLength = authorityEnd - authorityStart;
        m_hierPartOffset = authorityStart;
        m_hierPartLength = end - authorityStart;
        if (!validateAuthority(authorityStart, authorityEnd)) return false;
        pathStart = authorityEnd;
    } else {
        m_hierPartOffset = start;
        m_hierPartLength = end - start;
    }
    return validatePath(pathStart);
}

// [ userinfo "@" ] host [ ":" port ]; bytes after the host that do not start a port are not
// examined.
bool Uri::validateAuthority(unsigned start, unsigned end) {
    unsigned hostStart = start;
    for (unsigned i = start; i < end; ++i) {
        if (at(i) == '@') {
            if (!validateUserinfo(start, i)) return false;
            m_userinfoOffset = start;
            m_userinfoLength = i - start;
            hostStart = i + 1;
            break;
        }
    }
    unsigned hostEnd = hostStart;
    if (!validateHost(hostStart, end, hostEnd)) return false;
    m_hostOffset = hostStart;
    m_hostLength = hostEnd - hostStart;
    if (hostEnd < end && at(hostEnd) == ':') {
        if (!validatePort(hostEnd + 1, end)) return false;
        m_portOffset = hostEnd + 1;
        m_portLength = end - (hostEnd + 1);
    }
    return true;
}

bool Uri::validateUserinfo(unsigned start, unsigned end) const {
    for (unsigned i = start; i < end;) {
        if (validateUnreserved(at(i)) || validateSubDelim(at(i))) {
            ++i;
        } else if (validatePctEncoded(i, end)) {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// An IP literal in brackets or a registered name of at least one character.
bool Uri::validateHost(unsigned start, unsigned end, unsigned& hostEnd) const {
    if (start < end && at(start) == '[') return validateIPLiteral(start, end, hostEnd);
    hostEnd = validateRegisteredName(start, end);
    return hostEnd > start;
}

// "[" then up to the first "]": "v" or "V", one hex digit, "." and then unreserved, sub-delim
// or ":" characters; or those characters directly (an IPv6 address).
bool Uri::validateIPLiteral(unsigned start, unsigned end, unsigned& hostEnd) const {
    unsigned close = start + 1;
    while (close < end && at(close) != ']') ++close;
    if (close >= end) return false;
    unsigned i = start + 1;
    if (i < close && (at(i) == 'v' || at(i) == 'V')) {
        ++i;
        if (i >= close || !isHexDigit(at(i))) return false;
        ++i;
        if (i >= close || at(i) != '.') return false;
        ++i;
    }
    for (; i < close; ++i) {
        unsigned char b = at(i);
        if (!validateUnreserved(b) && !validateSubDelim(b) && b != ':') return false;
    }
    hostEnd = close + 1;
    return true;
}

bool Uri::validateIPv4DottedDecimal(unsigned, unsigned) const { return false; }

// End of the longest run of unreserved, sub-delim and percent-encoded characters.
unsigned Uri::validateRegisteredName(unsigned start, unsigned end) const {
    unsigned i = start;
    while (i < end) {
        if (validateUnreserved(at(i)) || validateSubDelim(at(i))) {
            ++i;
        } else if (validatePctEncoded(i, end)) {
            i += 3;
        } else {
            break;
        }
    }
    return i;
}

bool Uri::validatePort(unsigned start, unsigned end) const {
    for (unsigned i = start; i < end; ++i) {
        if (!isDigit(at(i))) return false;
    }
    return true;
}

// The path runs to the first "?" or "#".
bool Uri::validatePath(unsigned start) {
    unsigned end = findFirstOf(start, "?#");
    m_pathOffset = start;
    m_pathLength = end - start;
    return validateSegments(start, end);
}

// After one leading "/", segments separated by "/" up to the path's end.
bool Uri::validateSegments(unsigned start, unsigned end) const {
    if (start >= end) return true;
    unsigned segmentStart = at(start) == '/' ? start + 1 : start;
    for (;;) {
        unsigned segmentEnd = segmentStart;
        while (segmentEnd < end && at(segmentEnd) != '/') ++segmentEnd;
        if (!validateSegment(segmentStart, segmentEnd)) return false;
        if (segmentEnd >= end) return true;
        segmentStart = segmentEnd + 1;
    }
}

bool Uri::validateSegment(unsigned start, unsigned end) const {
    for (unsigned i = start; i < end;) {
        unsigned char b = at(i);
        if (validateUnreserved(b) || validateSubDelim(b) || b == ':' || b == '@') {
            ++i;
        } else if (validatePctEncoded(i, end)) {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// "?" and the query, up to the next "#".
bool Uri::validateQuery(unsigned start) {
    if (start >= m_text.byteLength() || at(start) != '?') return true;
    unsigned end = findFirstOf(start + 1, "#");
    m_queryOffset = start + 1;
    m_queryLength = end - (start + 1);
    return validateQueryOrFragment(start + 1, end);
}

// "#" and the rest of the text.
bool Uri::validateFragment(unsigned start) {
    if (start >= m_text.byteLength() || at(start) != '#') return true;
    unsigned end = m_text.byteLength();
    m_fragmentOffset = start + 1;
    m_fragmentLength = end - (start + 1);
    return validateQueryOrFragment(start + 1, end);
}

bool Uri::validateQueryOrFragment(unsigned start, unsigned end) const {
    for (unsigned i = start; i < end;) {
        unsigned char b = at(i);
        if (validateUnreserved(b) || validateSubDelim(b) || b == ':' || b == '@' || b == '/' || b == '?') {
            ++i;
        } else if (validatePctEncoded(i, end)) {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// "%" and two hex digits, all three before end.
bool Uri::validatePctEncoded(unsigned i, unsigned end) const {
    return i + 2 < end && at(i) == '%' && isHexDigit(at(i + 1)) && isHexDigit(at(i + 2));
}

bool Uri::validateUnreserved(unsigned char b) const {
    return isLetter(b) || isDigit(b) || b == '-' || b == '.' || b == '_' || b == '~';
}

bool Uri::validateSubDelim(unsigned char b) const { return b != 0 && strchr("!$&'()*+,;=", b) != nullptr; }
