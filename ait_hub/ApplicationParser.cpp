#include "ait_hub/ApplicationParser.h"

#include "ait_hub/AitSubtable.h"
namespace {

// An entry's organisation id (4), application id (2), control code (1) and loop length (2).
const unsigned int kEntryHeader = 9;

unsigned int twelveBits(const unsigned char* p) { return ((unsigned(p[0]) & 0x0F) << 8) | p[1]; }

// Where a section's loops lie, each cut at the section's end before its CRC.
struct SectionLoops {
    const unsigned char* commonBegin = nullptr;
    const unsigned char* commonEnd = nullptr;
    const unsigned char* applications = nullptr;
    const unsigned char* applicationsEnd = nullptr;
};

bool loopsOf(const AitSection& section, SectionLoops& loops) {
    if (!section.body() || section.length() < 14) return false;
    const unsigned char* bytes = section.body();
    const unsigned char* end = bytes + section.length() - 4;
    loops.commonBegin = bytes + 10;
    unsigned int common = twelveBits(bytes + 8);
    loops.commonEnd = common < unsigned(end - loops.commonBegin) ? loops.commonBegin + common : end;
    if (end - loops.commonEnd < 2) {
        loops.applications = loops.applicationsEnd = end;
        return true;
    }
    unsigned int length = twelveBits(loops.commonEnd);
    loops.applications = loops.commonEnd + 2;
    loops.applicationsEnd = length < unsigned(end - loops.applications) ? loops.applications + length : end;
    return true;
}

unsigned int be16(const unsigned char* p) { return (unsigned(p[0]) << 8) | p[1]; }

}  // namespace

ApplicationParser::ApplicationParser(const unsigned char* entry, const unsigned char* loopEnd,
                                     const unsigned char* commonBegin, const unsigned char* commonEnd)
    : m_entry(entry), m_end(loopEnd), m_commonBegin(commonBegin), m_commonEnd(commonEnd) {
    unsigned int stated = kEntryHeader + twelveBits(entry + 7);
    if (stated < unsigned(loopEnd - entry)) m_end = entry + stated;
}

unsigned int ApplicationParser::organisationID() const {
    return (unsigned(m_entry[0]) << 24) | (unsigned(m_entry[1]) << 16) | (unsigned(m_entry[2]) << 8) | m_entry[3];
}

unsigned int ApplicationParser::applicationID() const { return be16(m_entry + 4); }

ait::DescriptorIterator ApplicationParser::begin() const { return ait::DescriptorIterator(m_entry + kEntryHeader, m_end); }

ait::DescriptorIterator ApplicationParser::end() const { return ait::DescriptorIterator(m_end, m_end); }

ait::ByteArray ApplicationParser::first(unsigned int tag) const {
    for (ait::DescriptorIterator it = begin(), last = end(); it < last; ++it)
        if (it.tag() == tag) return *it;
    return ait::ByteArray();
}

bool ApplicationParser::getApplicationInfo(bool& serviceBound, unsigned char& visibility, unsigned char& priority,
                                           VectorOfTransportProtocolLabel& labels) const {
    ait::ByteArray body = first(ait::kApplicationDescriptor);
    if (!body.data) return false;
    if (body.length < 1) return false;
    unsigned int at = 1u + body.data[0];
    if (at + 2 > body.length) return false;
    serviceBound = (body.data[at] & 0x80) != 0;
    visibility = (body.data[at] >> 5) & 0x03;
    priority = body.data[at + 1];
    for (unsigned int i = at + 2; i < body.length; ++i) {
        TransportProtocolLabel label;
        label.label = body.data[i];
        labels.push_back(label);
    }
    return true;
}

unsigned int ApplicationParser::getApplicationProfiles(VectorOfAppProfile& profiles) const {
    ait::ByteArray body = first(ait::kApplicationDescriptor);
    if (!body.data || body.length < 1) return unsigned(profiles.size());
    unsigned int length = body.data[0];
    if (length > body.length - 1) length = body.length - 1;
    const unsigned char* p = body.data + 1;
    for (unsigned int offset = 0; offset + 5 <= length; offset += 5) {
        AppProfile profile;
        profile.profile = be16(p + offset);
        profile.major = p[offset + 2];
        profile.minor = p[offset + 3];
        profile.micro = p[offset + 4];
        profiles.push_back(profile);
    }
    return unsigned(profiles.size());
}

unsigned int ApplicationParser::getApplicationNameEntries(VectorOfAppNameEntry& names) const {
    ait::ByteArray body = first(ait::kApplicationNameDescriptor);
    unsigned int at = 0;
    while (body.data && at + 4 <= body.length) {
        AppNameEntry entry;
        entry.language = (unsigned(body.data[at]) << 16) | (unsigned(body.data[at + 1]) << 8) | body.data[at + 2];
        unsigned int length = body.data[at + 3];
        at += 4;
        if (length > body.length - at) length = body.length - at;
        entry.name = UString(body.data + at, length);
        at += length;
        names.push_back(entry);
    }
    return unsigned(names.size());
}

bool ApplicationParser::parseTransportProtocolDesc(const ait::ByteArray& body, VectorOfTransportProtocol& protocols) {
    TransportProtocol protocol;
    const unsigned char* p = body.data;
    unsigned int length = p ? body.length : 0;
    if (length >= 2) protocol.protocolId = be16(p);
    if (length >= 3) protocol.label = p[2];
    if (protocol.protocolId == ait::kProtocolObjectCarousel && length >= 4) {
        protocol.remoteConnection = (p[3] & 0x80) != 0;
        if (protocol.remoteConnection) {
            if (length >= 11) {
                protocol.originalNetworkId = be16(p + 4);
                protocol.transportStreamId = be16(p + 6);
                protocol.serviceId = be16(p + 8);
                protocol.componentTag = p[10];
            }
        } else if (length >= 5) {
            protocol.componentTag = p[4];
        }
    } else if (protocol.protocolId == ait::kProtocolHttp && length >= 4) {
        unsigned int at = 3;
        unsigned int baseLength = p[at++];
        if (baseLength > length - at) baseLength = length - at;
        protocol.urlBase = UString(p + at, baseLength);
        at += baseLength;
        if (at < length) {
            unsigned int count = p[at++];
            for (unsigned int i = 0; i < count && at < length; ++i) {
                unsigned int extension = p[at++];
                if (extension > length - at) extension = length - at;
                protocol.urlExtensions.push_back(UString(p + at, extension));
                at += extension;
            }
        }
    }
    protocols.push_back(protocol);
    return true;
}

unsigned int ApplicationParser::getTransportProtocols(VectorOfTransportProtocol& protocols) const {
    for (ait::DescriptorIterator it(m_commonBegin, m_commonEnd), last(m_commonEnd, m_commonEnd);
         m_commonBegin && it < last; ++it)
        if (it.tag() == ait::kTransportProtocolDescriptor) parseTransportProtocolDesc(*it, protocols);
    for (ait::DescriptorIterator it = begin(), last = end(); it < last; ++it)
        if (it.tag() == ait::kTransportProtocolDescriptor) parseTransportProtocolDesc(*it, protocols);
    return unsigned(protocols.size());
}

bool ApplicationParser::getApplicationIcon(unsigned int& flags, UString& locator) const {
    ait::ByteArray body = first(ait::kApplicationIconsDescriptor);
    if (!body.data || body.length < 1) return false;
    unsigned int length = body.data[0];
    if (length > body.length - 1) length = body.length - 1;
    locator = UString(body.data + 1, length);
    unsigned int at = 1 + length;
    flags = at + 2 <= body.length ? be16(body.data + at) : 0;
    return true;
}

bool ApplicationParser::getApplicationLocation(UString& location) const {
    ait::ByteArray body = first(ait::kSimpleApplicationLocationDescriptor);
    if (!body.data) return false;
    location = UString(body.data, body.length);
    return true;
}

bool ApplicationParser::getApplicationUsage(unsigned char& usage) const {
    ait::ByteArray body = first(ait::kApplicationUsageDescriptor);
    if (!body.data || body.length < 1) return false;
    usage = body.data[0];
    return true;
}

unsigned int ApplicationParser::getApplicationBoundaries(VectorOfUrl& boundaries) const {
    for (ait::DescriptorIterator it = begin(), last = end(); it < last; ++it) {
        if (it.tag() != ait::kSimpleApplicationBoundaryDescriptor) continue;
        ait::ByteArray body = *it;
        if (body.length < 1) continue;
        unsigned int count = body.data[0];
        unsigned int at = 1;
        for (unsigned int i = 0; i < count && at < body.length; ++i) {
            unsigned int length = body.data[at++];
            if (length > body.length - at) length = body.length - at;
            boundaries.push_back(UString(body.data + at, length));
            at += length;
        }
    }
    return unsigned(boundaries.size());
}

ApplicationIterator::ApplicationIterator() : m_position(nullptr), m_loopEnd(nullptr), m_subtable(nullptr) {}

ApplicationIterator::ApplicationIterator(const unsigned char* position, const unsigned char* loopEnd,
                                         const CountedPointerOfAitSection& section, const AitSubtable* subtable)
    : m_position(position), m_loopEnd(loopEnd), m_section(section), m_subtable(subtable) {
    settle();
}

ApplicationIterator ApplicationIterator::first(const AitSubtable& subtable) {
    ApplicationIterator it;
    it.m_subtable = &subtable;
    it.enter(subtable.findFirstValidSection());
    return it;
}

void ApplicationIterator::enter(const CountedPointerOfAitSection& section) {
    m_section = section;
    SectionLoops loops;
    if (m_section.isNull() || !loopsOf(*m_section, loops)) {
        m_position = m_loopEnd = nullptr;
        m_section.reset();
        return;
    }
    m_position = loops.applications;
    m_loopEnd = loops.applicationsEnd;
    settle();
}

void ApplicationIterator::settle() {
    if (m_position && unsigned(m_loopEnd - m_position) < kEntryHeader) nextSection();
}

void ApplicationIterator::nextSection() {
    if (!m_subtable || m_section.isNull()) {
        m_position = m_loopEnd = nullptr;
        m_section.reset();
        return;
    }
    enter(m_subtable->nextSection(m_section->sectionNo()));
}

ApplicationParser ApplicationIterator::operator*() const {
    SectionLoops loops;
    loopsOf(*m_section, loops);
    return ApplicationParser(m_position, m_loopEnd, loops.commonBegin, loops.commonEnd);
}

ApplicationIterator& ApplicationIterator::operator++() {
    if (!m_position) return *this;
    ApplicationParser entry(m_position, m_loopEnd, nullptr, nullptr);
    if (entry.entryEnd() >= m_loopEnd) {
        nextSection();
        return *this;
    }
    m_position = entry.entryEnd();
    settle();
    return *this;
}
