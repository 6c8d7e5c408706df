// The ".cnt" format: fixed records, the CRID, the instance ids and the parent CRIDs.
#include "booking_system/ContentStorage.h"

#include "booking_system/Content.h"
#include "booking_system/StorageRecords.h"

// Appends to the vector, so the caller passes an empty one. Each step runs only if the one before
// it succeeded, and the bytes are usable only when the result is true.
bool ContentStorage::encode(const Content& c, std::vector<unsigned char>& file) {
    StorageHelper::appendHeader(file, 'C', VERSION);
    RecordGroups groups(file, BUFFER_SIZE);
    bool ok = groups.group([&](RecordGroups::Writer& w) {
        w.add(26, static_cast<uint8_t>(c.m_acquireType));
        // Stored in 16 bits, so the count must stay at or below 65535.
        w.add(27, static_cast<uint16_t>(c.m_bookingRefcount));
        w.add(11, static_cast<uint8_t>(c.m_status));
        w.add(25, static_cast<uint32_t>(c.m_id));
    });
    ok = ok && groups.text(4, c.m_crid.getCridReference());
    if (ok) {
        std::vector<int> ids;
        // Before the ids are cross-referenced there are no instance pointers, so the ids from the
        // last read are written back and a save at that point does not lose them.
        if (!c.m_txInstances.empty()) {
            for (const AnyTxInstance* t : c.m_txInstances) ids.push_back(t->getId());
        } else {
            ids = c.m_txInstanceIds;
        }
        // Keeps the front of the list, so of 600 instances the 512 most preferred are saved.
        if (ids.size() > MAXIMUM_INSTANCE_IDS) ids.resize(MAXIMUM_INSTANCE_IDS);
        ok = groups.group([&](RecordGroups::Writer& w) {
            for (int id : ids) w.add(28, static_cast<uint32_t>(id));
        });
    }
    for (const TvaCrid* parent : c.m_parentCrids) {
        if (ok) ok = groups.text(29, parent->getCridReference());
    }
    return ok && groups.finish();
}

// Resets the content before checking the file, so after a false result the old status, counts and
// lists are gone. The instance ids stay plain numbers until they are cross-referenced.
bool ContentStorage::decode(const std::vector<unsigned char>& file, Content& c) {
    c.resetData();
    c.m_txInstanceIds.clear();
    c.clearParentCrids();
    if (StorageHelper::checkFile(file.data(), static_cast<unsigned>(file.size()), "C", VERSION) == 0) return false;
    RecordWalker walker(file);
    while (walker.next()) {
        switch (walker.tag()) {
        case 26: c.m_acquireType = static_cast<Content::AcquireContentType>(walker.u8()); break;
        case 27: c.m_bookingRefcount = walker.u16(); break;
        case 11: c.m_status = static_cast<Content::ContentStatus>(walker.u8()); break;
        case 25: c.m_id = static_cast<int>(walker.u32()); break;
        case 4: c.m_crid = TvaCrid(walker.text()); break;
        case 28: c.m_txInstanceIds.push_back(static_cast<int>(walker.u32())); break;
        case 29: c.addParentCrid(walker.text().charArray()); break;
        // Unknown tags are skipped.
        default: break;
        }
    }
    return walker.complete();
}

bool ContentStorage::save(const Content& content) {
    std::vector<unsigned char> file;
    // An id of 0 marks a content that has not been given or read its own identifier, so it is not
    // written.
    if (content.getId() == 0 || !encode(content, file)) return false;
    return saveBytes(file);
}

bool ContentStorage::read(Content& content) {
    return readPair([&content](const std::vector<unsigned char>& file) { return decode(file, content); });
}
