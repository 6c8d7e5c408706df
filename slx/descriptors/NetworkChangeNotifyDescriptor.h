// The network change notify descriptor (extension descriptor 0x7F/0x07) of a NIT: planned changes
// of the network per cell. After the tag extension, a loop of cells: cell_id (16 bits),
// loop_length (8), then changes until loop_length is used up; each change is network_change_id,
// network_change_version, start_time_of_change (MJD and BCD UTC), change_duration (BCD),
// receiver_category (3 bits), invariant_ts_present (1), change_type (4), message_id, and with
// the invariant flag invariant_ts_tsid and invariant_ts_onid: 12 bytes, or 16.
// The reading stops at the first cell or change that does not fit, so a short or lying length
// gives fewer entries, never a read past the descriptor.
#ifndef SLX_NETWORKCHANGENOTIFYDESCRIPTOR_H
#define SLX_NETWORKCHANGENOTIFYDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/DateTime.h"

#include <vector>

class NetworkChangeNotifyDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x07, CHANGE_SIZE = 12, INVARIANT_CHANGE_SIZE = 16 };

    struct Change {
        unsigned networkChangeId = 0;
        unsigned networkChangeVersion = 0;
        DateTime startTimeOfChange;
        // The duration in seconds.
        unsigned changeDuration = 0;
        unsigned receiverCategory = 0;
        bool invariantTSIDPresent = false;
        unsigned changeType = 0;
        unsigned messageId = 0;
        unsigned tsid = 0;
        unsigned onid = 0;
    };
    struct Cell {
        unsigned cellIdentifier = 0;
        std::vector<Change> changes;
    };

    NetworkChangeNotifyDescriptor(int networkId, const Descriptor& d) : Descriptor(d), m_networkId(networkId) {}

    int getNetworkId() const { return m_networkId; }
    // The cells in order, each with its whole changes (0 cells for an empty body or another
    // descriptor).
    std::vector<Cell> cells() const;
    unsigned cellCount() const { return static_cast<unsigned>(cells().size()); }

private:
    int m_networkId;
};

#endif
