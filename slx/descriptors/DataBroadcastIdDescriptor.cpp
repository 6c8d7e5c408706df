#include "slx/descriptors/DataBroadcastIdDescriptor.h"

// The OUI loop follows OUI_data_length (byte 4); an entry is OUI (3 bytes), 4 reserved bits
// and update_type, update versioning (1 byte), selector_length and the selector bytes. The
// walk stays inside both the loop length and the descriptor.
bool DataBroadcastIdDescriptor::ssuEntry(unsigned n, BitReader& entry) const {
    if (id() != SSU_ID) return false;
    BitReader r = readerFrom(4);
    unsigned ouiDataLength = r.getUInt8();
    if (r.error()) return false;
    BitReader loop = r.getReaderWithLength(ouiDataLength);  // cut to the descriptor when short
    loop = BitReader(loop.data(), loop.size());             // what is there is still walked
    for (unsigned i = 0; !loop.atEnd(); ++i) {
        unsigned start = loop.position();
        loop.skip(5);
        unsigned selectorLength = loop.getUInt8();
        if (loop.error()) return false;
        if (i == n) {
            entry = BitReader(loop.data() + start, 6);
            return true;
        }
        loop.skip(selectorLength);
        if (loop.error()) return false;
    }
    return false;
}

bool DataBroadcastIdDescriptor::ssuUpdateType(unsigned n, unsigned char& updateType) const {
    BitReader entry;
    if (!ssuEntry(n, entry)) return false;
    entry.skip(3);
    updateType = static_cast<unsigned char>(entry.getUInt8() & 0x0Fu);
    return true;
}

bool DataBroadcastIdDescriptor::ssuOui(unsigned n, long& oui) const {
    BitReader entry;
    if (!ssuEntry(n, entry)) return false;
    oui = static_cast<long>(entry.getUInt24());
    return true;
}
