#include "slx/tables/RCT.h"

#include "slx/tables/AnyRCTIconFetcher.h"
#include "slx/tables/RCTSection.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/SectionBytes.h"
#include "utilities/QuoltTracer.h"

#include <string>
#include <new>

namespace {
QuoltTracer s_tracer("slx/rct", false);

AnyRCTIconFetcher* s_fetcher = nullptr;

// The parts of a content reference: source (up to and with the first ':'), origin ("/" or
// "//"), path (up to and with the last '/') and file name. False when the text has no source
// or a source not followed by an origin.
bool splitReference(const std::string& text, std::string& source, std::string& origin, std::string& path,
                    std::string& filename) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    source = text.substr(0, colon + 1);
    size_t at = colon + 1;
    if (at >= text.size() || text[at] != '/') return false;
    if (text.compare(at, 3, "///") == 0) return false;
    origin = text.compare(at, 2, "//") == 0 ? "//" : "/";
    at += origin.size();
    size_t lastSlash = text.rfind('/');
    if (lastSlash == std::string::npos || lastSlash < at) {
        path.clear();
        filename = text.substr(at);
    } else {
        path = text.substr(at, lastSlash + 1 - at);
        filename = text.substr(lastSlash + 1);
    }
    return true;
}
}  // namespace

RCT::RCT(unsigned pid, unsigned serviceId, bool ignoreServiceId)
    : Subtable(SubtableAddress(pid, TABLE_ID, serviceId)), m_pid(pid), m_ignoreServiceId(ignoreServiceId) {}

RCT::~RCT() {}

Section* RCT::makeSection(const RawSection& section) {
    return makeTypedSection<RCTSection>(section);
}

bool RCT::ignoreServiceId(const AnySection& section) {
    return (SectionBytes::byteAt(section, 1) & 0x40u) != 0;
}

bool RCT::validRCTSection(const AnySection& section, unsigned pid) {
    return Subtable::isValidSection(section) && section.pid() == pid && section.tid() == TABLE_ID;
}

bool RCT::ourRCTAddress(const AnySection& section) const {
    return validRCTSection(section, m_pid) && section.tid() == address().tid() && section.tidxt() == serviceId();
}

RCTSubtableConstIterator RCT::begin() const {
    CountedPointerOfSection first = findFirstNonEmptySection();
    if (first.isNull()) return end();
    return RCTSubtableConstIterator(first->begin(), first, this);
}

AnyRCTIconFetcher* RCT::registerIconFetcher(AnyRCTIconFetcher* fetcher) {
    AnyRCTIconFetcher* previous = s_fetcher;
    s_fetcher = fetcher;
    return previous;
}

quolt::String RCT::iconReference(const UString& url) {
    std::string source, origin, path, filename;
    if (!splitReference(std::string(url.charArray(), url.byteLength()), source, origin, path, filename)) return quolt::String();
    if (source != "dvb:") return quolt::String();
    if (path.empty()) {
        origin = "//";
    } else if (path.find('$') != std::string::npos && path.find('/') != std::string::npos) {
        path = path.substr(path.find('/') + 1);
    }
    std::string reference = "DSM:" + origin + path + filename;
    return quolt::String(reference.c_str(), static_cast<unsigned>(reference.size()));
}

bool RCT::fetchIconFile(const UString& url, GrowableBuffer& buffer) {
    quolt::String reference = iconReference(url);
    if (reference.empty() || s_fetcher == nullptr) return false;
    return s_fetcher->fetch(reference, buffer);
}
