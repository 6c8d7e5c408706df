// The data broadcast id descriptor (tag 0x66): the data_broadcast_id of a stream and, for
// system software update (id 0x000A), the OUI entries with their update types.
#ifndef SLX_DATABROADCASTIDDESCRIPTOR_H
#define SLX_DATABROADCASTIDDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class DataBroadcastIdDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x66, SSU_ID = 0x000A };
    explicit DataBroadcastIdDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned id() const { return uint16At(2); }
    // update_type of SSU entry n; false (output unchanged) when the id is not SSU or there is
    // no entry n.
    bool ssuUpdateType(unsigned n, unsigned char& updateType) const;
    // The 24-bit OUI of SSU entry n; false as above.
    bool ssuOui(unsigned n, long& oui) const;

private:
    // A reader at SSU entry n, bounded by OUI_data_length and by the descriptor; false when
    // there is no whole entry n.
    bool ssuEntry(unsigned n, BitReader& entry) const;
};

#endif
