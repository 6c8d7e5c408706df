// ContentStorage: the ".cnt" file pair of a content (letter 'C', version 1).
#ifndef BOOKING_SYSTEM_CONTENTSTORAGE_H
#define BOOKING_SYSTEM_CONTENTSTORAGE_H

#include "booking_system/BookingFileStorage.h"

class Content;

// Content names this class as a friend, which lets encode and decode reach its private fields
// directly.
class ContentStorage : public BookingFileStorage {
public:
    // The instance limit equals Content::MAXIMUM_INSTANCE_IDS; change both together.
    enum : unsigned { BUFFER_SIZE = 4096, MAXIMUM_INSTANCE_IDS = 512, VERSION = 1 };
    using BookingFileStorage::BookingFileStorage;

    bool save(const Content& content);
    bool read(Content& content);
    static bool encode(const Content& content, std::vector<unsigned char>& file);
    static bool decode(const std::vector<unsigned char>& file, Content& content);
};

#endif
