// BookingStorage: the ".buk" file pair of a booking (letter 'B', version 1).
#ifndef BOOKING_SYSTEM_BOOKINGSTORAGE_H
#define BOOKING_SYSTEM_BOOKINGSTORAGE_H

#include "booking_system/BookingFileStorage.h"

class Booking;

class BookingStorage : public BookingFileStorage {
public:
    enum : unsigned { BUFFER_SIZE = 4096, MAXIMUM_CONTENT_IDS = 512, VERSION = 1 };
    using BookingFileStorage::BookingFileStorage;

    // Fails for id 0 or a booking that does not fit its buffer.
    bool save(const Booking& booking);
    bool read(Booking& booking);
    // The file's bytes; false when a group does not fit.
    static bool encode(const Booking& booking, std::vector<unsigned char>& file);
    // Resets the booking and fills it from a file; false when the file is not valid.
    static bool decode(const std::vector<unsigned char>& file, Booking& booking);
};

#endif
