// StorageHelper: the record coding of the booking files (tag 16 bits, length 16 bits, value;
// integers big-endian, texts as their UTF-8 bytes, times as Modified Julian Date and BCD hhmmss),
// their header and CRC record, the naming of new files, whole-file reading, and the safe
// replacement of a file: every file is written under a temporary name and renamed over the old
// one, so that a power cut leaves either the old or the new file, never a torn one.
#ifndef BOOKING_SYSTEM_STORAGEHELPER_H
#define BOOKING_SYSTEM_STORAGEHELPER_H

#include "ivra/IVRAFilePath.h"
#include "porting/system/zaz_filesystem.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <cstdint>
#include <vector>

class StorageHelper {
public:
    enum : unsigned { HEADER_SIZE = 40, CRC_RECORD_SIZE = 8, MINIMUM_FILE_SIZE = 49, TAG_CRC = 21 };
    // The largest file the readers take: the writers' largest is 4096 bytes.
    enum : unsigned { MAXIMUM_FILE_SIZE = 16384 };
    enum : unsigned { COPY_BLOCK = 8192 };

    // One record at the position; the position after it, or null when it does not fit before the
    // end (or the position is null).
    static unsigned char* addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, uint8_t value);
    static unsigned char* addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, uint16_t value);
    static unsigned char* addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, uint32_t value);
    static unsigned char* addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, const char* text);
    static unsigned char* addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, const UString& text);
    static unsigned char* addToBuffer(unsigned char* pos, const unsigned char* end, unsigned tag, const DateTime& time);
    static unsigned char* addEmptyRecord(unsigned char* pos, const unsigned char* end, unsigned tag);
    // A record of raw bytes.
    static unsigned char* addBytes(unsigned char* pos, const unsigned char* end, unsigned tag, const unsigned char* bytes, unsigned n);

    // One record at the position when its tag is the expected one, its length the width of the
    // kind (any for texts) and it lies whole before the end; the position after it, or null.
    static const unsigned char* parse(const unsigned char* pos, const unsigned char* end, unsigned tag, uint8_t& value);
    static const unsigned char* parse(const unsigned char* pos, const unsigned char* end, unsigned tag, uint16_t& value);
    static const unsigned char* parse(const unsigned char* pos, const unsigned char* end, unsigned tag, uint32_t& value);
    static const unsigned char* parse(const unsigned char* pos, const unsigned char* end, unsigned tag, DateTime& value);
    static const unsigned char* parse(const unsigned char* pos, const unsigned char* end, unsigned tag, UString& value);
    // A newly allocated zero-terminated copy (the caller deletes it with delete[]).
    static const unsigned char* parse(const unsigned char* pos, const unsigned char* end, unsigned tag, char*& value);

    // Continues the CRC over the bytes and writes them; the write's result (0 success).
    static ZAZ_FsError addCrcAndWriteBuffer(ZAZ_FsHandle file, unsigned long& crc, const unsigned char* start, const unsigned char* end);

    // The 40-byte header of a file kind (letter, magic, version).
    static void appendHeader(std::vector<unsigned char>& file, char letter, unsigned version);
    // Appends the CRC record over everything before it.
    static void appendCrc(std::vector<unsigned char>& file);
    // A whole file's checks: longer than 48 bytes, the header of one of the letters with the
    // version, and the CRC record over all bytes but the last eight. The letter found, or 0.
    static char checkFile(const unsigned char* bytes, unsigned size, const char* letters, unsigned version);

    // A free name in the folder: prefix, the low 24 bits of the millisecond clock as six hex
    // digits, "-", a counter of four hex digits, the extension. False (and an empty path) when all
    // 65536 names are taken.
    static bool generateUniquePath(const IVRAFilePath& folder, const char* prefix, const char* extension, IVRAFilePath& path);
    // The whole file, refused when it is missing, unreadable or larger than MAXIMUM_FILE_SIZE.
    static bool readWholeFile(const IVRAFilePath& path, std::vector<unsigned char>& bytes);
    // Writes the bytes under "<path>.new", then renames that over the path (the porting layer's
    // files are opened for synchronous writes); a failure deletes the temporary file and leaves
    // the old file as it was.
    static bool writeFileSafely(const IVRAFilePath& path, const unsigned char* bytes, unsigned size);
    // A copy of a file of any size through a temporary name, in 8192-byte blocks.
    static bool copyFile(const IVRAFilePath& source, const IVRAFilePath& destination);
    // Start-up: every plain file of either folder that is missing in the other (temporary files
    // apart, which are deleted) is copied there. False when a copy failed.
    static bool copyMissingFiles(const IVRAFilePath& bookingsFolder, const IVRAFilePath& backupFolder);
    // Deletes a file; true when it was deleted or did not exist.
    static bool deleteFile(const IVRAFilePath& path);
    // The temporary name of a file.
    static IVRAFilePath temporaryPath(const IVRAFilePath& path);
};

#endif
