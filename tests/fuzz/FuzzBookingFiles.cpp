/*
 * Runs one booking system reader on each input and, when the reader accepts it, sends the result
 * through the matching writer and the reader again. Each case uses fresh local objects, so no
 * state passes from one input to the next. Sizes, ids and lengths of what was read are folded into
 * the returned number, which makes the code touch the parsed fields. Rejected input returns the
 * first byte alone.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "booking_system/Booking.h"
#include "booking_system/BookingStorage.h"
#include "booking_system/CarouselDvbLocator.h"
#include "booking_system/Content.h"
#include "booking_system/ContentStorage.h"
#include "booking_system/TxInstance.h"
#include "booking_system/TxInstanceStorage.h"

#include <string>
#include <vector>

// Input: the first byte chooses the reader: 0 a booking file, 1 a content file, 2 a transmission
// instance file (either layout), 3 a locator text, 4 a carousel locator text; the rest is the
// file or the text. What a reader accepts is written again and read back.
unsigned fuzzBookingFiles(const uint8_t* data, size_t size) {
    // Without a first byte there is no choice of reader, and data + 1 below would lie past the
    // end.
    if (size == 0) return 0;
    std::vector<unsigned char> file(data + 1, data + size);
    unsigned h = data[0];
    // The remainder lets any byte value choose a reader: 7 gives 2, a transmission instance.
    switch (data[0] % 5) {
    case 0: {
        Booking b(0, nullptr);
        if (!BookingStorage::decode(file, b)) return h;
        std::vector<unsigned char> again;
        Booking back(0, nullptr);
        // The order of the two calls matters: the bytes are read back only once the writer has
        // filled them.
        if (BookingStorage::encode(b, again) && BookingStorage::decode(again, back)) h = h * 31u + back.getBookingNameReference().byteLength();
        return h * 31u + static_cast<unsigned>(b.getId()) + b.getContentIdsReference().size();
    }
    case 1: {
        Content c(0, nullptr);
        if (!ContentStorage::decode(file, c)) return h;
        std::vector<unsigned char> again;
        Content back(0, nullptr);
        if (ContentStorage::encode(c, again) && ContentStorage::decode(again, back)) h = h * 31u + back.getTxInstanceIdsReference().size();
        return h * 31u + static_cast<unsigned>(c.getSizeParentCridHeriachy());
    }
    case 2: {
        TxInstance t(0, nullptr);
        if (!TxInstanceStorage::decode(file, t)) return h;
        std::vector<unsigned char> again;
        TxInstance back(0, nullptr);
        if (TxInstanceStorage::encode(t, again) && TxInstanceStorage::decode(again, back)) h = h * 31u + back.events().size();
        for (const TxInstance::Event& e : t.events()) h = h * 31u + e.locator.asURL().byteLength();
        return h;
    }
    default: {
        std::string text(file.begin(), file.end());
        CarouselDvbLocator carousel;
        TvaDvbLocator plain;
        // Both readers take a C string, so a zero byte in the input ends the text there.
        bool ok = data[0] % 5 == 3 ? plain.initialise(text.c_str()) : carousel.initialise(text.c_str());
        const TvaDvbLocator& l = data[0] % 5 == 3 ? plain : carousel;
        if (!ok) return h;
        TvaDvbLocator back;
        // The URL is read back as a plain locator, even when the carousel reader accepted the
        // text.
        if (back.initialise(l.asURL().charArray())) h = h * 31u + back.duration();
        // For a plain locator the carousel object was never initialised from the text, so its
        // subtree path is that of a newly built object.
        return h * 31u + l.startTime().cTime32() + carousel.subtreePath().byteLength();
    }
    }
}
