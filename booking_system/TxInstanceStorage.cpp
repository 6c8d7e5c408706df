// The transmission instance formats: ".stxi" written and read, the earlier ".txi" read.
#include "booking_system/TxInstanceStorage.h"

#include "booking_system/StorageRecords.h"
#include "booking_system/TxInstance.h"

namespace {

// These records describe the instance as a whole. In the 'S' layout they come before the events,
// and the first tag outside this set ends that part.
bool isInstanceTag(unsigned tag) {
    return tag == 27 || tag == 28 || tag == 39 || tag == 11 || tag == 37 || tag == 38 || tag == 41;
}

// Values go into the caller's variables and not into the instance, so decode can copy them over
// once the whole file has proved readable. If a tag occurs twice, the later record wins.
void takeInstanceRecord(const RecordWalker& walker, TxInstance& t, int& id, int& refcount, unsigned short& genre, int& status,
                        UString& name, UString& description, UString& provider) {
    switch (walker.tag()) {
    case 27: refcount = walker.u16(); break;
    case 28: id = static_cast<int>(walker.u32()); break;
    case 39: genre = walker.u16(); break;
    case 11: status = walker.u8(); break;
    case 37: name = walker.text(); break;
    case 38: description = walker.text(); break;
    case 41: provider = walker.text(); break;
    default: break;
    }
    (void)t;
}

}  // namespace

bool TxInstanceStorage::encode(const TxInstance& t, std::vector<unsigned char>& file) {
    StorageHelper::appendHeader(file, 'S', VERSION);
    RecordGroups groups(file, BUFFER_SIZE);
    bool ok = groups.group([&](RecordGroups::Writer& w) {
        // The casts fix the width of each record, and takeInstanceRecord must read the same
        // widths: 16 bits for count and genre, 32 for the id, 8 for the status.
        w.add(27, static_cast<uint16_t>(t.m_contentRefcount));
        w.add(28, static_cast<uint32_t>(t.m_id));
        w.add(39, static_cast<uint16_t>(t.m_genre));
        w.add(11, static_cast<uint8_t>(t.m_status));
    });
    ok = ok && groups.text(37, t.m_name) && groups.text(38, t.m_description) && groups.text(41, t.m_serviceProvider);
    if (!ok) return false;
    for (const TxInstance::Event& e : t.m_events) {
        // An event that does not fit its buffer is left out.
        groups.group([&](RecordGroups::Writer& w) {
            unsigned char ids[9];
            uint32_t rec = static_cast<uint32_t>(e.recordingId), rem = static_cast<uint32_t>(e.reminderId);
            // Both ids are written with the highest byte first. Recording id 258 becomes 0, 0, 1,
            // 2, and reminder id -1 becomes four bytes of 255, which decode turns back into -1.
            for (int i = 0; i < 4; ++i) {
                ids[i] = static_cast<unsigned char>(rec >> (24 - 8 * i));
                ids[4 + i] = static_cast<unsigned char>(rem >> (24 - 8 * i));
            }
            ids[8] = e.recorded ? 1 : 0;
            // An event is three records in the fixed order 42, 30, 14. decode expects exactly this
            // order and a length of 9 here, so both sides must change together.
            w.addBytes(42, ids, sizeof ids);
            w.add(30, e.uniqueRecordingName);
            w.add(14, e.locator.asURL());
        });
    }
    return groups.finish();
}

bool TxInstanceStorage::decode(const std::vector<unsigned char>& file, TxInstance& t) {
    // Resetting first keeps events from an earlier attempt out of the result, because the loops
    // below only append.
    t.resetData();
    char letter = StorageHelper::checkFile(file.data(), static_cast<unsigned>(file.size()), "ST", VERSION);
    if (letter == 0) return false;
    int id = 0, refcount = 0, status = 0;
    unsigned short genre = 0;
    UString name, description, provider;
    RecordWalker walker(file);
    bool ok = false;
    if (letter == 'S') {
        unsigned tag = 0, length = 0;
        // The tag is looked at before the record is consumed, so the first event record is still
        // there for the next loop.
        while (walker.peek(tag, length) && isInstanceTag(tag)) {
            walker.next();
            takeInstanceRecord(walker, t, id, refcount, genre, status, name, description, provider);
        }
        // A record with another tag or length is not consumed and ends the loop. The walker then
        // stands short of the end, and the atEnd test below rejects the file.
        while (walker.peek(tag, length) && tag == 42 && length == 9) {
            walker.next();
            const unsigned char* v = walker.value();
            TxInstance::Event e;
            e.recordingId = static_cast<int>(static_cast<uint32_t>(v[0] << 24 | v[1] << 16 | v[2] << 8 | v[3]));
            e.reminderId = static_cast<int>(static_cast<uint32_t>(v[4] << 24 | v[5] << 16 | v[6] << 8 | v[7]));
            e.recorded = v[8] == 1;
            if (!walker.peek(tag, length) || tag != 30) break;
            walker.next();
            e.uniqueRecordingName = walker.text();
            if (!walker.peek(tag, length) || tag != 14) break;
            walker.next();
            UString url = walker.text();
            if (!e.locator.initialise(url.charArray())) break;
            t.m_events.push_back(e);
        }
        ok = walker.atEnd();
    } else {
        // The 'T' layout holds a single event whose records may come in any order, so they are
        // collected in one Event. Tags not handled here are skipped.
        TxInstance::Event e;
        bool located = false;
        static const unsigned short LOCATOR_TAGS[6] = {15, 16, 17, 18, 19, 20};
        while (walker.next()) {
            unsigned tag = walker.tag();
            if (isInstanceTag(tag)) {
                takeInstanceRecord(walker, t, id, refcount, genre, status, name, description, provider);
            } else if (tag >= 15 && tag <= 20) {
                if (e.locator.read(tag, walker.length(), walker.value(), LOCATOR_TAGS)) located = true;
            } else if (tag == 8 && walker.length() == 4) {
                e.reminderId = static_cast<int>(walker.u32());
            } else if (tag == 30) {
                e.uniqueRecordingName = walker.text();
            } else if ((tag == 31 || tag == 33) && walker.length() == 5) {
                // Five bytes hold a 16-bit and a 24-bit number, highest byte first: 0, 2, 0, 1, 0
                // gives 2 and 256. Tag 31 sets the scheduled start, tag 33 the broadcast start.
                const unsigned char* v = walker.value();
                DateTime time(static_cast<unsigned short>(v[0] << 8 | v[1]), static_cast<unsigned>(v[2] << 16 | v[3] << 8 | v[4]));
                (tag == 31 ? e.scheduledStart : e.broadcastStart) = time;
            } else if ((tag == 32 || tag == 34) && walker.length() == 4) {
                (tag == 32 ? e.scheduledDuration : e.broadcastDuration) = walker.u32();
            }
        }
        ok = walker.complete();
        // The event is kept only if at least one locator record was accepted. Without one the file
        // still counts as read, but the instance has no events.
        if (ok && located && t.m_events.empty()) {
            e.recordingId = 0;
            t.m_events.push_back(e);
        }
    }
    if (!ok) {
        // Events may already have been appended before the failure showed, so they have to be
        // cleared again.
        t.resetData();
        return false;
    }
    t.m_id = id;
    t.m_contentRefcount = refcount;
    t.m_genre = genre;
    t.m_status = static_cast<AnyTxInstance::TxInstanceStatus>(status);
    t.m_name = name;
    t.m_description = description;
    t.m_serviceProvider = provider;
    return true;
}

bool TxInstanceStorage::save(const TxInstance& instance) {
    std::vector<unsigned char> file;
    // The file is built completely in memory first, so saveBytes is not reached when encoding
    // fails.
    if (instance.getId() == 0 || !encode(instance, file)) return false;
    return saveBytes(file);
}

bool TxInstanceStorage::read(TxInstance& instance) {
    return readPair([&instance](const std::vector<unsigned char>& file) { return decode(file, instance); });
}
