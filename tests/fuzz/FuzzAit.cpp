#include "tests/fuzz/FuzzTargets.h"

#include "ait_hub/AitPsi.h"
#include "ait_hub/AitSection.h"
#include "ait_hub/AitSubtable.h"
#include "ait_hub/ApplicationParser.h"
#include "ait_hub/SectionManager.h"

#include <cstring>
#include <vector>

namespace {

// Every getter of every application of the sub-table, folded into a number.
unsigned readApplications(const AitSubtable& table) {
    unsigned h = 0;
    for (ApplicationIterator it = table.begin(), end = table.end(); it != end; ++it) {
        ApplicationParser app = *it;
        h = h * 31u + app.organisationID() + app.applicationID() + app.controlCode();
        bool bound = false;
        unsigned char visibility = 0, priority = 0, usage = 0;
        VectorOfTransportProtocolLabel labels;
        if (app.getApplicationInfo(bound, visibility, priority, labels)) h += priority + unsigned(labels.size());
        VectorOfAppProfile profiles;
        VectorOfAppNameEntry names;
        VectorOfTransportProtocol protocols;
        VectorOfUrl boundaries;
        h += app.getApplicationProfiles(profiles) + app.getApplicationNameEntries(names);
        h += app.getTransportProtocols(protocols) + app.getApplicationBoundaries(boundaries);
        for (const TransportProtocol& p : protocols) h += p.componentTag + p.urlBase.byteLength() + unsigned(p.urlExtensions.size());
        UString text;
        unsigned int flags = 0;
        if (app.getApplicationLocation(text)) h += text.byteLength();
        if (app.getApplicationIcon(flags, text)) h += flags;
        if (app.getApplicationUsage(usage)) h += usage;
        for (ait::DescriptorIterator d = app.begin(), e = app.end(); d < e; ++d) h += d.tag() + (*d).length;
    }
    for (ait::DescriptorIterator d = table.beginDescriptors(), e = table.endDescriptors(); d < e; ++d) h += d.tag();
    return h;
}

}  // namespace

// Records of a 2-byte length and the bytes, each copied to a buffer of exactly that length (at
// most the section manager's 1024 bytes) as the filter hands sections over: each is read as an
// AIT section into one sub-table (a new one when a complete one meets another version, as the
// hub does) and as a PMT, and the applications of the sub-table are read after each.
unsigned fuzzAitSections(const uint8_t* data, size_t size) {
    unsigned h = 0;
    AitSubtable* table = new AitSubtable(ait::SubtableAddress(0x1BBF, 0x74, 1));
    size_t at = 0;
    while (at + 2 <= size) {
        size_t length = (size_t(data[at]) << 8) | data[at + 1];
        at += 2;
        if (length > size - at) length = size - at;
        if (length > SectionManager::kBufferSize) length = SectionManager::kBufferSize;
        std::vector<unsigned char> buffer(data + at, data + at + length);
        at += length;
        AitSection section(0x1BBF, buffer.empty() ? nullptr : buffer.data(), unsigned(buffer.size()));
        h = h * 31u + section.version() + section.sectionNo() + section.applicationType();
        if (table->isComplete() && section.body() && section.version() != table->version()) {
            delete table;
            table = new AitSubtable(ait::SubtableAddress(0x1BBF, 0x74, 1));
        }
        if (table->insert(section)) h += table->applicationCount();
        h += readApplications(*table);
        ait::PMT pmt(buffer.empty() ? nullptr : buffer.data(), unsigned(buffer.size()));
        for (ait::StreamIterator s = pmt.beginElementaryStreams(), e = pmt.endElementaryStreams(); s < e; ++s)
            h += (*s).pid() + (*s).streamType() + (*s).countDescriptors();
        h += pmt.countProgramDescriptors();
    }
    delete table;
    return h;
}

// One AIT section (at most 1024 bytes, in a buffer of exactly its size): every application with
// every getter, then the same bytes as section 0 of 0 whatever they say of their numbers.
unsigned fuzzAitApplications(const uint8_t* data, size_t size) {
    if (size > SectionManager::kBufferSize) size = SectionManager::kBufferSize;
    std::vector<unsigned char> buffer(data, data + size);
    unsigned h = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && buffer.size() >= 8) {
            buffer[5] |= 1;
            buffer[1] |= 0x80;
            buffer[6] = buffer[7] = 0;
        }
        AitSubtable table(ait::SubtableAddress(0x1BBF, buffer.empty() ? 0x74 : buffer[0], 1));
        AitSection section(0x1BBF, buffer.empty() ? nullptr : buffer.data(), unsigned(buffer.size()));
        table.insert(section);
        h = h * 31u + readApplications(table);
    }
    return h;
}
