/*
 * Reads a dvb: address by recursive descent. DvbUrlScanner keeps a position in the text and moves
 * it only on a match; each DvbUrlParser method tries one form, fills the DvbUrl and, where it has
 * read too far, puts the position back so that the next form can be tried. Alternatives are
 * ordered from long to short, because the first match is taken. Text that no method takes is left
 * over and makes parse fail at its end check.
 */
#include "hbb/dvburl/DvbUrl.h"

#include <cstring>
#include <string>

namespace {

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c, bool lower) { return isDigit(c) || (c >= 'A' && c <= 'F') || (lower && c >= 'a' && c <= 'f'); }
// Expects a character that isHex has accepted; anything else gives a meaningless number.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

}  // namespace

void DvbUrl::clear() {
    m_valid = false;
    // -1 marks an absent id, since 0 can be read from an address.
    m_originalNetworkId = -1;
    m_transportStreamId = -1;
    m_serviceId = -1;
    m_carouselId = -1;
    m_components.clear();
    m_serviceContextual = 0;
    m_componentContextual = 0;
    m_aitApp.clear();
}

// Scanner.

bool DvbUrlScanner::read(char ch) {
    // Refusing '\0' keeps the position from stepping past the end of the text.
    if (*m_p != ch || ch == '\0') return false;
    ++m_p;
    return true;
}

bool DvbUrlScanner::read(char& out, char ch) {
    if (!read(ch)) return false;
    out = ch;
    return true;
}

bool DvbUrlScanner::readRange(char& out, char low, char high) {
    const char c = *m_p;
    if (c == '\0' || c < low || c > high) return false;
    out = c;
    ++m_p;
    return true;
}

bool DvbUrlScanner::readAny(char& out, const char* set) {
    const char c = *m_p;
    // strchr also finds the terminator of the set, so the end of the text must be ruled out first.
    if (c == '\0' || set == nullptr || std::strchr(set, c) == nullptr) return false;
    out = c;
    ++m_p;
    return true;
}

bool DvbUrlScanner::readAlpha(char& out) {
    if (!isAlpha(*m_p)) return false;
    out = *m_p++;
    return true;
}

bool DvbUrlScanner::readDigit(char& out) {
    if (!isDigit(*m_p)) return false;
    out = *m_p++;
    return true;
}

bool DvbUrlScanner::readHexDig(char& out, bool allowLowerCase) {
    if (!isHex(*m_p, allowLowerCase)) return false;
    out = *m_p++;
    return true;
}

unsigned DvbUrlScanner::read(const char* literal) {
    // An empty literal counts as no match, since the returned length doubles as the success flag.
    const size_t n = std::strlen(literal);
    if (n == 0 || std::strncmp(m_p, literal, n) != 0) return 0;
    m_p += n;
    return unsigned(n);
}

unsigned DvbUrlScanner::matchHexString(unsigned max) const {
    unsigned n = 0;
    while (n < max && isHex(m_p[n], true)) ++n;
    return n;
}

unsigned DvbUrlScanner::matchAlpha(unsigned max) const {
    unsigned n = 0;
    while (n < max && isAlpha(m_p[n])) ++n;
    return n;
}

// Returns the length with both quotes, so '' gives 2, and 0 means no quoted string or no closing
// quote. The position does not move.
unsigned DvbUrlScanner::matchQuotedString(char quote) const {
    if (*m_p != quote || quote == '\0') return 0;
    const char* close = std::strchr(m_p + 1, quote);
    return close ? unsigned(close - m_p + 1) : 0;
}

void DvbUrlScanner::advance(unsigned n) {
    while (n-- > 0 && *m_p != '\0') ++m_p;
}

// Parser.

bool DvbUrlParser::parse(DvbUrl& url, const char* text) {
    // A failed parse can leave some fields filled, so they mean something only when the result is
    // true.
    url.clear();
    if (text == nullptr) return false;
    m_url = &url;
    m_scanner.use(text);
    // The scheme is matched in lower case only, and atEnd refuses an address with anything left
    // over.
    url.m_valid = m_scanner.read("dvb") && m_scanner.read(':') && hierPart() && m_scanner.atEnd();
    m_url = nullptr;
    return url.m_valid;
}

bool DvbUrlParser::hex(int& value) {
    // Looks one digit beyond the limit of 8, so that a run of 9 is refused instead of being split
    // after the eighth. "1a" gives 1, then 1 * 16 + 10 = 26.
    const unsigned n = m_scanner.matchHexString(9);
    if (n == 0 || n > 8) return false;
    unsigned long number = 0;
    for (unsigned i = 0; i < n; ++i) number = (number << 4) | unsigned(hexValue(m_scanner.data()[i]));
    m_scanner.advance(n);
    value = int(number);
    return true;
}

// The second form serves addresses such as "dvb:/a". A failed "//" form cannot slip through as a
// path, because absPath refuses a leading "//".
bool DvbUrlParser::hierPart() { return netPath() || absPath(); }

bool DvbUrlParser::netPath() {
    const char* start = m_scanner.data();
    if (!m_scanner.read("//")) return false;
    if (appEntity()) return true;
    if (entity()) {
        // The path is optional, so the result is ignored; a malformed path stays unread and fails
        // the end check in parse.
        absPath();
        return true;
    }
    m_scanner.restore(start);
    return false;
}

bool DvbUrlParser::appEntity() {
    // Tried first because "current.ait/..." also begins with "current", which would match below
    // and leave the rest unread. For the same reason "current.audio" and its kin come before plain
    // "current".
    if (aitSpecifier()) return true;
    static const char* const kComponentContextual[] = {"current.audio", "current.video", "current.av"};
    for (int i = 0; i < 3; ++i) {
        if (m_scanner.read(kComponentContextual[i])) {
            // Counted from 1, as 0 stands for no component context: "current.video" gives 2.
            m_url->m_componentContextual = i + 1;
            return true;
        }
    }
    if (m_scanner.read("current")) {
        m_url->m_serviceContextual = DvbUrl::kServiceCurrent;
        return true;
    }
    if (m_scanner.read("original")) {
        m_url->m_serviceContextual = DvbUrl::kServiceOriginal;
        return true;
    }
    return false;
}

bool DvbUrlParser::aitSpecifier() {
    const char* start = m_scanner.data();
    if (aitFilter() && m_scanner.read(".ait") && m_scanner.read('/') && aitEntity()) return true;
    m_scanner.restore(start);
    return false;
}

bool DvbUrlParser::aitFilter() {
    if (service()) return true;
    if (m_scanner.read("current")) {
        m_url->m_serviceContextual = DvbUrl::kServiceCurrent;
        return true;
    }
    return false;
}

bool DvbUrlParser::aitEntity() {
    // The root form names no application, so the ids in m_aitApp stay as clear left them.
    if (m_scanner.read("app_root")) return true;
    const char* start = m_scanner.data();
    int organisation = 0;
    int application = 0;
    // In "current.ait/10.5?arg_0=x" the organisation is 16 and the application 5, both being
    // hexadecimal.
    if (!hex(organisation) || !m_scanner.read('.') || !hex(application)) {
        m_scanner.restore(start);
        return false;
    }
    m_url->m_aitApp.organisationId = organisation;
    m_url->m_aitApp.applicationId = application;
    m_scanner.read('?');
    parameters();
    return true;
}

bool DvbUrlParser::parameters() {
    const char* start = m_scanner.data();
    // Remembers how many parameters there were, so that a bad one after '&' drops the whole list
    // and not just itself.
    const size_t count = m_url->m_aitApp.parameters.size();
    if (!parameter()) return false;
    while (m_scanner.read('&')) {
        if (!parameter()) {
            m_scanner.restore(start);
            m_url->m_aitApp.parameters.resize(count);
            return false;
        }
    }
    return true;
}

// Reads "arg_", at least one digit, '=' and a value that must not be empty; otherwise the position
// goes back to the start.
bool DvbUrlParser::parameter() {
    const char* start = m_scanner.data();
    if (!m_scanner.read("arg_")) return false;
    char c = 0;
    unsigned digits = 0;
    while (m_scanner.readDigit(c)) ++digits;
    if (digits == 0 || !m_scanner.read('=')) {
        m_scanner.restore(start);
        return false;
    }
    // The position is just past '=', so the name is one shorter than the text read: "arg_0=" is 6
    // long and the name "arg_0" 5.
    const quolt::String name(start, unsigned(m_scanner.data() - 1 - start));
    std::string value;
    for (;;) {
        // '&' is not in the set, so it ends the value and lets parameters go on to the next one.
        if (m_scanner.readAlpha(c) || m_scanner.readDigit(c) || m_scanner.readAny(c, "-._~;?:@=+$,/")) {
            value.push_back(c);
            continue;
        }
        const char* percent = m_scanner.data();
        char high = 0;
        char low = 0;
        // Escapes take upper-case digits only: "%2F" becomes 2 * 16 + 15 = 47, a '/', while "%2f"
        // ends the value and stays unread.
        if (m_scanner.read('%') && m_scanner.readHexDig(high, false) && m_scanner.readHexDig(low, false)) {
            value.push_back(char(hexValue(high) << 4 | hexValue(low)));
            continue;
        }
        m_scanner.restore(percent);
        break;
    }
    if (value.empty()) {
        m_scanner.restore(start);
        return false;
    }
    m_url->m_aitApp.parameters.push_back({name, quolt::String(value.data(), unsigned(value.size()))});
    return true;
}

// Longest form first: a service is the start of a service component, and "1.2" is a transport
// stream only because no second '.' follows.
bool DvbUrlParser::entity() { return serviceComponent() || service() || transportStream(); }

bool DvbUrlParser::serviceComponent() {
    const char* start = m_scanner.data();
    if (!service() || !m_scanner.read('.') || !componentSet()) {
        m_scanner.restore(start);
        return false;
    }
    const char* dollar = m_scanner.data();
    int carousel = 0;
    if (m_scanner.read('$')) {
        if (hex(carousel)) {
            m_url->m_carouselId = carousel;
        } else {
            // A '$' without a number is put back, which leaves it for the end check to refuse.
            m_scanner.restore(dollar);
        }
    }
    return true;
}

bool DvbUrlParser::componentSet() {
    const char* start = m_scanner.data();
    VectorOfDvbUrlServiceComponent& components = m_url->m_components;
    const size_t count = components.size();
    // A set is either all qualified, as "video=default&audio=eng", or all bare tags, as "10&20",
    // which gives 16 and 32. An '&' with no matching component after it is put back.
    if (qualifiedComponent()) {
        for (;;) {
            const char* amp = m_scanner.data();
            if (!m_scanner.read('&')) break;
            if (!qualifiedComponent()) {
                m_scanner.restore(amp);
                break;
            }
        }
        return true;
    }
    m_scanner.restore(start);
    components.resize(count);
    int tag = 0;
    if (!hex(tag)) return false;
    components.push_back(DvbUrlServiceComponent(tag));
    for (;;) {
        const char* amp = m_scanner.data();
        if (!m_scanner.read('&') || !hex(tag)) {
            m_scanner.restore(amp);
            break;
        }
        components.push_back(DvbUrlServiceComponent(tag));
    }
    return true;
}

bool DvbUrlParser::qualifiedComponent() {
    // The index is cast to DvbUrlServiceComponent::Type, so the order here must follow that
    // enumeration. The names in componentId are tied to Id in the same way.
    static const char* const kTypes[] = {"video", "audio", "data", "subtitle", "teletext", "dvbst"};
    const char* start = m_scanner.data();
    for (int i = 0; i < 6; ++i) {
        if (m_scanner.read(kTypes[i]) && m_scanner.read('=') &&
            componentId(DvbUrlServiceComponent::Type(i))) {
            return true;
        }
        // Needed after each miss, since the type name or the '=' may already have been read.
        m_scanner.restore(start);
    }
    return false;
}

bool DvbUrlParser::componentId(DvbUrlServiceComponent::Type type) {
    static const char* const kKinds[] = {"default", "current", "hearing_impaired", "visually_impaired", "none"};
    VectorOfDvbUrlServiceComponent& components = m_url->m_components;
    for (int i = 0; i < 5; ++i) {
        if (m_scanner.read(kKinds[i])) {
            components.push_back(DvbUrlServiceComponent(type, DvbUrlServiceComponent::Id(i)));
            return true;
        }
    }
    const char* start = m_scanner.data();
    int tag = 0;
    // A letter after the digits means this was no number: in "deu" the tag would stop after "de",
    // so it is read again below as a three-letter code. "bed" is all hexadecimal digits and is
    // taken as a tag.
    if (hex(tag) && !isAlpha(*m_scanner.data())) {
        components.push_back(DvbUrlServiceComponent(type, tag));
        return true;
    }
    m_scanner.restore(start);
    // Asking for up to 4 letters shows whether there are exactly 3. The second test then refuses a
    // digit straight after them, as in "eng1".
    if (m_scanner.matchAlpha(4) == 3 && !isHex(start[3], true)) {
        components.push_back(DvbUrlServiceComponent(type, quolt::String(start, 3)));
        m_scanner.advance(3);
        return true;
    }
    return false;
}

bool DvbUrlParser::service() {
    const char* start = m_scanner.data();
    int network = 0;
    int stream = -1;
    int serviceId = 0;
    if (hex(network) && m_scanner.read('.')) {
        int value = 0;
        // The middle id may be missing: "1..3" gives network 1, stream -1 and service 3.
        if (hex(value)) stream = value;
        if (m_scanner.read('.') && hex(serviceId)) {
            // The ids are stored only once all parts have been read, so a miss leaves those in the
            // address object untouched.
            m_url->m_originalNetworkId = network;
            m_url->m_transportStreamId = stream;
            m_url->m_serviceId = serviceId;
            return true;
        }
    }
    m_scanner.restore(start);
    const unsigned quoted = m_scanner.matchQuotedString('\'');
    if (quoted < 2) return false;
    // Leaves out both quotes: 'One' matches with length 5 and gives 3 characters.
    m_url->m_textualServiceIdentifier = quolt::String(start, 1, quoted - 2);
    m_scanner.advance(quoted);
    return true;
}

bool DvbUrlParser::transportStream() {
    const char* start = m_scanner.data();
    int network = 0;
    int stream = 0;
    if (hex(network) && m_scanner.read('.') && hex(stream)) {
        m_url->m_originalNetworkId = network;
        m_url->m_transportStreamId = stream;
        return true;
    }
    m_scanner.restore(start);
    return false;
}

bool DvbUrlParser::absPath() {
    const char* rest = m_scanner.data();
    const size_t n = std::strlen(rest);
    if (n == 0 || rest[0] != '/') return false;
    // A lone "/" is accepted, but "//a" and "/a/" are not.
    if (n > 1 && (rest[1] == '/' || rest[n - 1] == '/')) return false;
    // Takes all the remaining text unexamined, so nothing can follow a path.
    m_url->m_absPath = quolt::String(rest);
    m_scanner.advance(unsigned(n));
    return true;
}
