// Uri: checks a text against the generic URI syntax (RFC 3986) and records where each
// component lies, so that callers (the content reference identifier among them) can ask for
// the scheme, authority, user information, host, port, path, query and fragment without
// parsing again. Purely syntactic: nothing is decoded, normalised or resolved.
//
// Offsets count bytes from the start of the text (a text that passes is all ASCII). An
// optional component is present when its offset is not 0 and may be empty ("x:/a?" has an
// empty query).
#ifndef UTILITIES_URI_H
#define UTILITIES_URI_H

#include "utilities/UString.h"

class Uri {
public:
    explicit Uri(const UString& text);

    bool valid() const { return m_valid; }

    // The component by the recorded offsets; empty when nothing was recorded (for an invalid
    // text, whatever the check recorded before it failed).
    UString scheme() const;
    UString hierPart() const;
    UString path() const;

    // False when the component is absent; otherwise copies it into the argument.
    bool authority(UString& out) const;
    bool userinfo(UString& out) const;
    bool host(UString& out) const;
    bool port(UString& out) const;
    bool query(UString& out) const;
    bool fragment(UString& out) const;

private:
    // Always false: dotted-decimal IPv4 hosts pass as registered names; not used by the check.
    bool validateIPv4DottedDecimal(unsigned start, unsigned end) const;
    // True when the top bit of the byte is set.
    static bool bit7Set(unsigned char b) { return (b & 0x80) != 0; }

    bool validate();
    bool validateScheme();
    bool validateHierPart();
    bool validateAuthority(unsigned start, unsigned end);
    bool validateUserinfo(unsigned start, unsigned end) const;
    bool validateHost(unsigned start, unsigned end, unsigned& hostEnd) const;
    bool validateIPLiteral(unsigned start, unsigned end, unsigned& hostEnd) const;
    unsigned validateRegisteredName(unsigned start, unsigned end) const;
    bool validatePort(unsigned start, unsigned end) const;
    bool validatePath(unsigned start);
    bool validateSegments(unsigned start, unsigned end) const;
    bool validateSegment(unsigned start, unsigned end) const;
    bool validateQuery(unsigned start);
    bool validateFragment(unsigned start);
    bool validateQueryOrFragment(unsigned start, unsigned end) const;
    bool validatePctEncoded(unsigned at, unsigned end) const;
    bool validateUnreserved(unsigned char b) const;
    bool validateSubDelim(unsigned char b) const;

    unsigned char at(unsigned i) const { return m_text.byteArray()[i]; }
    unsigned findFirstOf(unsigned start, const char* stops) const;
    bool component(unsigned offset, unsigned length, UString& out) const;

    UString m_text;
    unsigned m_schemeLength;
    unsigned m_hierPartOffset;
    unsigned m_hierPartLength;
    unsigned m_authorityOffset;
    unsigned m_authorityLength;
    unsigned m_userinfoOffset;
    unsigned m_userinfoLength;
    unsigned m_portOffset;
    unsigned m_portLength;
    unsigned m_hostOffset;
    unsigned m_hostLength;
    unsigned m_pathOffset;
    unsigned m_pathLength;
    unsigned m_queryOffset;
    unsigned m_queryLength;
    unsigned m_fragmentOffset;
    unsigned m_fragmentLength;
    bool m_valid;
};

#endif
