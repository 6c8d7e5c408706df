// Writes the seed corpus of fuzz_booking_files with the booking system's own writers: a booking,
// a content and a transmission instance file (each behind its selector byte), and locator texts.
//   make_booking_seeds <folder>
#include "booking_system/Booking.h"
#include "booking_system/BookingStorage.h"
#include "booking_system/CarouselDvbLocator.h"
#include "booking_system/Content.h"
#include "booking_system/ContentStorage.h"
#include "booking_system/TxInstance.h"
#include "booking_system/TxInstanceStorage.h"

#include <cstdio>
#include <string>
#include <vector>

// The selector goes in front of the record, so a 40-byte record gives a 41-byte file. The result
// of fclose counts because buffered bytes may reach the disk only there.
static bool writeSeed(const std::string& path, unsigned char selector, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    std::fputc(selector, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    return std::fclose(f) == 0;
}

int main(int argc, char** argv) {
    // Exit code 2 means a wrong call, 1 a seed that could not be encoded or written.
    if (argc != 2) return 2;
    std::string folder = argv[1];
    Booking b(12, nullptr);
    b.initialise("crid://bbc.co.uk/series/1", true, "Nom \xc3\xa9t\xc3\xa9", "A description", Guidance(), 300, nullptr, 1, true,
                 Booking::SHOWN_REPEATING, true, 5);
    Content c1(13, nullptr), c2(14, nullptr);
    b.associateContent(&c1, false);
    b.associateContent(&c2, true);
    std::vector<unsigned char> bytes;
    // The booking is encoded after both contents are attached but before c1 gets its CRID below.
    if (!BookingStorage::encode(b, bytes) || !writeSeed(folder + "/booking", 0, bytes)) return 1;
    c1.initialise("crid://bbc.co.uk/ep1", Content::ALL_INSTANCES);
    c1.addParentCrid("crid://bbc.co.uk/series/1");
    TxInstance t(15, nullptr);
    c1.associateTxInstance(&t);
    // At this point t is linked to c1 but has no locators, name or reminder yet; those are set
    // afterwards for its own seed.
    if (!ContentStorage::encode(c1, bytes) || !writeSeed(folder + "/content", 1, bytes)) return 1;
    ArrayOfCarouselDvbLocatorPtr locators;
    // Two half-hour showings on one service with different event ids, d3f at 20:00 and d40 at
    // 21:00, so the instance has two parts.
    for (const char* text : {"dvb://233a.1004.1044;d3f@2014-03-05T20:00:00Z--PT00H30M00S", "dvb://233a.1004.1044;d40@2014-03-05T21:00:00Z--PT00H30M00S"}) {
        locators.push_back(new CarouselDvbLocator());
        locators.back()->initialise(text);
    }
    t.takeDvbLocator(locators);
    t.setNameAndDescription("Film", "Part one and two");
    // The reminder is tied to a locator read back from t, so this must come after takeDvbLocator;
    // before it there would be no event 0 to take.
    t.setReminderId(101, t.events()[0].locator);
    if (!TxInstanceStorage::encode(t, bytes) || !writeSeed(folder + "/instance", 2, bytes)) return 1;
    // The short form: the transport stream id between the two dots is empty, and time and duration
    // have no seconds. The next text has all of these, plus a "2=" prefix and a path after "$".
    std::string plain = "dvb://233a..1044;d3f@2014-03-05T20:00Z--PT00H45M";
    std::string carousel = "2=dvb://233a.1004.1044;d3f$ab/x/y@2014-03-05T20:00:00Z--PT01H30M15S";
    if (!writeSeed(folder + "/locator", 3, std::vector<unsigned char>(plain.begin(), plain.end()))) return 1;
    if (!writeSeed(folder + "/carousel", 4, std::vector<unsigned char>(carousel.begin(), carousel.end()))) return 1;
    return 0;
}
