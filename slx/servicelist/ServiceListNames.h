// The byte helpers of the stored lists: whole writes and reads of a stream storage, and names as
// a length byte followed by that many bytes. The network stream keeps at most 15 bytes of a
// network name (a longer one is cut to its first 15 bytes); a length byte of 16 or more does not
// read. The UString forms pass the text's UTF-8 bytes.
#ifndef SLX_SERVICELISTNAMES_H
#define SLX_SERVICELISTNAMES_H

#include <cstdint>

class AnyStreamStorage;
class UString;
namespace quolt {
class String;
}

namespace sl {

enum { MAX_NETWORK_NAME_BYTES = 15 };

// True when the storage took all n bytes (always for 0).
bool writeBytes(AnyStreamStorage& storage, const void* bytes, uint32_t n);
// True when the storage gave all n bytes (always for 0).
bool readBytes(AnyStreamStorage& storage, void* bytes, uint32_t n);

// A name as a length byte and its bytes, cut to at most maximum bytes.
bool writeName(const uint8_t* bytes, uint32_t length, uint32_t maximum, AnyStreamStorage& storage);
// Reads a length byte and that many bytes; false when the length is above maximum or the bytes
// run out.
bool readName(quolt::String& name, uint32_t maximum, AnyStreamStorage& storage);

bool writeName(const quolt::String& name, AnyStreamStorage& storage);
bool writeName(const UString& name, AnyStreamStorage& storage);
bool readName(quolt::String& name, AnyStreamStorage& storage);
bool readName(UString& name, AnyStreamStorage& storage);

}  // namespace sl

#endif
