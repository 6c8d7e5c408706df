// The ".buk" format: fixed records, the CRID, the texts and the content ids.
#include "booking_system/BookingStorage.h"

#include "booking_system/Booking.h"
#include "booking_system/Content.h"
#include "booking_system/StorageHelper.h"
#include "booking_system/StorageRecords.h"

bool BookingStorage::encode(const Booking& b, std::vector<unsigned char>& file) {
    // Each record's tag and width must agree with the case in decode that reads it: a uint8_t
    // added here is fetched with u8, a uint32_t with u32.
    StorageHelper::appendHeader(file, 'B', VERSION);
    RecordGroups groups(file, BUFFER_SIZE);
    bool ok = groups.group([&](RecordGroups::Writer& w) {
        w.add(9, static_cast<uint8_t>(b.m_showBooking));
        w.add(10, static_cast<uint8_t>(b.m_showContent ? 1 : 0));
        w.add(6, b.m_priority);
        w.add(11, static_cast<uint8_t>(b.m_status));
        w.add(22, static_cast<uint8_t>(b.m_replaceContent ? 1 : 0));
        w.add(23, static_cast<uint8_t>(b.m_bookedByUIApp ? 1 : 0));
        w.add(24, static_cast<uint32_t>(b.m_id));
        w.add(36, static_cast<uint32_t>(b.m_recordedCount));
        w.add(40, static_cast<uint32_t>(b.m_maxMissedDurationSecs));
        w.add(17, static_cast<uint32_t>(b.m_serviceId));
        w.add(43, static_cast<uint32_t>(b.m_userFlags));
    });
    ok = ok && groups.text(4, b.m_crid.getCridReference());
    // An empty text is left out. Since decode starts from empty texts, it reads back the same.
    if (ok && !b.m_name.isEmpty()) ok = groups.text(1, b.m_name);
    if (ok && !b.m_description.isEmpty()) ok = groups.text(2, b.m_description);
    if (ok) {
        std::vector<int> ids;
        // Attached contents win over the ids read earlier. The ids are used only while no content
        // is attached, as before cross-referencing, so a save at that point does not lose them.
        if (!b.m_contents.empty()) {
            for (const Content* c : b.m_contents) ids.push_back(c->getId());
        } else {
            ids = b.m_contentIds;
        }
        // The first 512 ids are kept: of 600 ids the last 88 are not written.
        if (ids.size() > MAXIMUM_CONTENT_IDS) ids.resize(MAXIMUM_CONTENT_IDS);
        ok = groups.group([&](RecordGroups::Writer& w) {
            for (int id : ids) w.add(25, static_cast<uint32_t>(id));
        });
    }
    return ok && groups.finish();
}

bool BookingStorage::decode(const std::vector<unsigned char>& file, Booking& b) {
    // The reset comes first, so a file refused by the header check leaves no mix with former
    // values.
    b.resetData();
    if (StorageHelper::checkFile(file.data(), static_cast<unsigned>(file.size()), "B", VERSION) == 0) return false;
    RecordWalker walker(file);
    UString crid;
    while (walker.next()) {
        switch (walker.tag()) {
        case 9: b.m_showBooking = static_cast<Booking::ShowBooking>(walker.u8()); break;
        case 10: b.m_showContent = walker.u8() != 0; break;
        case 6: b.m_priority = walker.u8(); break;
        case 11: b.m_status = static_cast<Booking::BookingStatus>(walker.u8()); break;
        case 22: b.m_replaceContent = walker.u8() != 0; break;
        case 23: b.m_bookedByUIApp = walker.u8() != 0; break;
        case 24: b.m_id = static_cast<int>(walker.u32()); break;
        case 36: b.m_recordedCount = static_cast<int>(walker.u32()); break;
        case 40: b.m_maxMissedDurationSecs = static_cast<int>(walker.u32()); break;
        case 17: b.m_serviceId = static_cast<int>(walker.u32()); break;
        case 43: b.m_userFlags = walker.u32(); break;
        // The CRID is taken whole from its record, while name and description are appended, so a
        // text spread over several records is joined in file order.
        case 4: crid = walker.text(); break;
        case 1: b.m_name.append(walker.text()); break;
        case 2: b.m_description.append(walker.text()); break;
        case 25: b.m_contentIds.push_back(static_cast<int>(walker.u32())); break;
        // An unknown tag is passed over, so a file with additional records can still be read.
        default: break;
        }
    }
    // This is known only after the loop, when fields have already been filled; on false the
    // booking is partly set and must not be used.
    if (!walker.complete()) return false;
    b.m_crid = TvaCrid(crid);
    return true;
}

bool BookingStorage::save(const Booking& booking) {
    std::vector<unsigned char> file;
    if (booking.getId() == 0 || !encode(booking, file)) return false;
    return saveBytes(file);
}

bool BookingStorage::read(Booking& booking) {
    // If decode refuses the main file, it is called again with the backup and resets what the
    // first attempt filled in.
    return readPair([&booking](const std::vector<unsigned char>& file) { return decode(file, booking); });
}
