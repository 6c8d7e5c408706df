/*
 * Stores and loads length-prefixed names on a stream, with a short transfer counted as failure.
 * The quolt::String and UString forms pass their bytes to the general pair with the network name
 * limit.
 */
#include "slx/servicelist/ServiceListNames.h"

#include "profile/nvds/AnyStreamStorage.h"
#include "utilities/QuoltString.h"
#include "utilities/UString.h"

namespace sl {

bool writeBytes(AnyStreamStorage& storage, const void* bytes, uint32_t n) { return n == 0 || storage.write(bytes, n) == n; }

bool readBytes(AnyStreamStorage& storage, void* bytes, uint32_t n) { return n == 0 || storage.read(bytes, n) == n; }

bool writeName(const uint8_t* bytes, uint32_t length, uint32_t maximum, AnyStreamStorage& storage) {
    // The length has to fit one byte, so maximum must not exceed 255. A name of 20 bytes with a
    // maximum of 15 gives the length byte 15 and the first 15 bytes.
    uint8_t kept = static_cast<uint8_t>(length > maximum ? maximum : length);
    return writeBytes(storage, &kept, 1) && writeBytes(storage, bytes, kept);
}

bool readName(quolt::String& name, uint32_t maximum, AnyStreamStorage& storage) {
    uint8_t length = 0;
    // A refused length leaves name unchanged and the stream just behind the length byte.
    if (!readBytes(storage, &length, 1) || length > maximum) return false;
    // Room for the largest value a length byte can have, 255, whatever maximum the caller passes.
    char bytes[256];
    if (!readBytes(storage, bytes, length)) return false;
    name.assign(bytes, length);
    return true;
}

bool writeName(const quolt::String& name, AnyStreamStorage& storage) {
    return writeName(reinterpret_cast<const uint8_t*>(name.charArray()), name.length(), MAX_NETWORK_NAME_BYTES, storage);
}

bool writeName(const UString& name, AnyStreamStorage& storage) {
    return writeName(name.byteArray(), name.byteLength(), MAX_NETWORK_NAME_BYTES, storage);
}

bool readName(quolt::String& name, AnyStreamStorage& storage) { return readName(name, MAX_NETWORK_NAME_BYTES, storage); }

bool readName(UString& name, AnyStreamStorage& storage) {
    quolt::String bytes;
    if (!readName(bytes, MAX_NETWORK_NAME_BYTES, storage)) return false;
    name = UString(bytes.charArray(), bytes.length());
    return true;
}

}  // namespace sl
