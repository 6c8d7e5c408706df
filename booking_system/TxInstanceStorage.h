// TxInstanceStorage: the file pair of a transmission instance: written as ".stxi" (letter 'S',
// version 2); the earlier one-event layout (letter 'T', version 2) is read too.
#ifndef BOOKING_SYSTEM_TXINSTANCESTORAGE_H
#define BOOKING_SYSTEM_TXINSTANCESTORAGE_H

#include "booking_system/BookingFileStorage.h"

class TxInstance;

class TxInstanceStorage : public BookingFileStorage {
public:
    enum : unsigned { BUFFER_SIZE = 1024, VERSION = 2 };
    using BookingFileStorage::BookingFileStorage;

    bool save(const TxInstance& instance);
    bool read(TxInstance& instance);
    bool deleteStorage(TxInstance&) { return BookingFileStorage::deleteStorage(); }
    static bool encode(const TxInstance& instance, std::vector<unsigned char>& file);
    // On failure the instance is reset again.
    static bool decode(const std::vector<unsigned char>& file, TxInstance& instance);
};

#endif
