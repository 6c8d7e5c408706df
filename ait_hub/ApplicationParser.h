// The application view of an AIT sub-table: ApplicationIterator walks the application loops of
// the stored sections in section order and gives one ApplicationParser per entry, which reads the
// entry's identifiers and its descriptors (application, names, transport protocols, icons,
// location, usage, boundaries). Nothing is copied until a getter fills the caller's containers;
// texts are taken as raw bytes.
//
// Every read is bounded: an entry ends at its stated end or the loop's end, whichever comes first
// (an entry whose 9 header bytes do not fit is no entry), a descriptor at the loop's end, and a
// field inside a descriptor at the descriptor's end. A broken section gives fewer or shorter
// entries, never a read outside its bytes.
#ifndef AIT_HUB_APPLICATIONPARSER_H
#define AIT_HUB_APPLICATIONPARSER_H

#include "ait_hub/AitPsi.h"
#include "ait_hub/CountedPointerOfAitSection.h"
#include "utilities/UString.h"

#include <vector>

class AitSubtable;

typedef std::vector<UString> VectorOfUrl;

struct TransportProtocol {
    unsigned int protocolId = 0;
    unsigned char label = 0;
    bool remoteConnection = false;
    unsigned int originalNetworkId = 0x1FFFF;
    unsigned int transportStreamId = 0x1FFFF;
    unsigned int serviceId = 0;
    unsigned int componentTag = 511;
    UString urlBase;
    VectorOfUrl urlExtensions;
};

struct TransportProtocolLabel {
    unsigned char label = 0;
};

struct AppProfile {
    unsigned int profile = 0;
    unsigned char major = 0;
    unsigned char minor = 0;
    unsigned char micro = 0;
};

struct AppNameEntry {
    unsigned int language = 0;  // the three ISO 639 bytes, the first one highest
    UString name;
};

typedef std::vector<TransportProtocol> VectorOfTransportProtocol;
typedef std::vector<TransportProtocolLabel> VectorOfTransportProtocolLabel;
typedef std::vector<AppProfile> VectorOfAppProfile;
typedef std::vector<AppNameEntry> VectorOfAppNameEntry;

namespace ait {
enum {
    kApplicationDescriptor = 0x00,
    kApplicationNameDescriptor = 0x01,
    kTransportProtocolDescriptor = 0x02,
    kApplicationIconsDescriptor = 0x0B,
    kSimpleApplicationLocationDescriptor = 0x15,
    kApplicationUsageDescriptor = 0x16,
    kSimpleApplicationBoundaryDescriptor = 0x17
};
enum { kProtocolObjectCarousel = 1, kProtocolHttp = 3 };
enum { kAutostart = 1, kPresent = 2, kDestroy = 3, kKill = 4, kPrefetch = 5, kRemote = 6, kDisabled = 7 };
}  // namespace ait

class ApplicationParser {
public:
    // The entry at entry (9 header bytes known to fit before loopEnd), with the section's common
    // descriptor loop.
    ApplicationParser(const unsigned char* entry, const unsigned char* loopEnd, const unsigned char* commonBegin,
                      const unsigned char* commonEnd);

    unsigned int organisationID() const;
    unsigned int applicationID() const;
    unsigned int controlCode() const { return m_entry[6]; }
    // The entry's bytes end here (its stated end or the loop's end).
    const unsigned char* entryEnd() const { return m_end; }

    ait::DescriptorIterator begin() const;
    ait::DescriptorIterator end() const;

    bool getApplicationInfo(bool& serviceBound, unsigned char& visibility, unsigned char& priority,
                            VectorOfTransportProtocolLabel& labels) const;
    unsigned int getApplicationProfiles(VectorOfAppProfile& profiles) const;
    unsigned int getApplicationNameEntries(VectorOfAppNameEntry& names) const;
    unsigned int getTransportProtocols(VectorOfTransportProtocol& protocols) const;
    bool getApplicationIcon(unsigned int& flags, UString& locator) const;
    bool getApplicationLocation(UString& location) const;
    bool getApplicationUsage(unsigned char& usage) const;
    unsigned int getApplicationBoundaries(VectorOfUrl& boundaries) const;

    // Appends the transport protocol of one descriptor body; true (a body too short for its
    // selector gives the record with what fits).
    static bool parseTransportProtocolDesc(const ait::ByteArray& body, VectorOfTransportProtocol& protocols);

private:
    ait::ByteArray first(unsigned int tag) const;

    const unsigned char* m_entry;
    const unsigned char* m_end;
    const unsigned char* m_commonBegin;
    const unsigned char* m_commonEnd;
};

class ApplicationIterator {
public:
    // The end of every walk.
    ApplicationIterator();
    // The first entry of section (of subtable) at or after position.
    ApplicationIterator(const unsigned char* position, const unsigned char* loopEnd,
                        const CountedPointerOfAitSection& section, const AitSubtable* subtable);

    // The first entry of the sub-table's first stored section (the end when there is none).
    static ApplicationIterator first(const AitSubtable& subtable);

    ApplicationParser operator*() const;
    // The next entry, in this section or the next stored one.
    ApplicationIterator& operator++();
    bool operator==(const ApplicationIterator& other) const { return m_position == other.m_position; }
    bool operator!=(const ApplicationIterator& other) const { return m_position != other.m_position; }
    const CountedPointerOfAitSection& section() const { return m_section; }

private:
    // Moves to the first entry of the stored section after the current one; the end when none.
    void nextSection();
    // Moves to the first entry of section, or on to the following sections when it has none.
    void enter(const CountedPointerOfAitSection& section);
    // Skips to the next section when no whole entry header fits at the position.
    void settle();

    const unsigned char* m_position;  // null at the end
    const unsigned char* m_loopEnd;
    CountedPointerOfAitSection m_section;
    const AitSubtable* m_subtable;
};

#endif
