// NetworkChangeManager: the table of network changes announced for the cells the receiver has
// been tuned to, filled from the network change notify descriptors of the NITs and given the
// texts of their message descriptors. A plain table: its owner (the network change adapter)
// guards it.
#ifndef SLX_SCAN_NETWORKCHANGEMANAGER_H
#define SLX_SCAN_NETWORKCHANGEMANAGER_H

#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/scan/NetworkChange.h"

class MessageDescriptor;
class NetworkChangeNotifyDescriptor;

class NetworkChangeManager {
public:
    enum : int { MAX_CELLS = 10, MAX_CHANGES = 100, RECEIVER_CATEGORY = 1, ALL_NETWORKS = 0x1FFFF };

    NetworkChangeManager() : m_cellCount(0) {}
    bool initialise() { return true; }

    NetworkChange& Change(int i) { return m_changes[i]; }
    const NetworkChange& Change(int i) const { return m_changes[i]; }
    // The first slot with all three, or null.
    NetworkChange* Find(int changeId, int version, int networkId);
    // The first free slot, or null.
    NetworkChange* FindFreeSlot();
    int nbCells() const { return m_cellCount; }
    // -1 outside the range.
    int getCellID(int i) const { return i >= 0 && i < m_cellCount && i < MAX_CELLS ? m_cells[i] : -1; }
    bool gotCellID(int id) const;
    // Registers the cell unless it is registered or ten are; cells are never removed.
    void addCell(int id);
    // Clears every slot of the network; ALL_NETWORKS clears all.
    void clear(int networkId);
    // The slots in use.
    int getScanCount() const;

    // Records the changes of the descriptor's cells (cell 0 or a registered cell) meant for this
    // receiver's category; returns the number recorded or already present (at most 100).
    int handleNetworkChangeNotifyDescriptor(const NetworkChangeNotifyDescriptor& descriptor);
    // Gives the descriptor's text to the slots of its message id and network: with languages, by
    // their order of preference ("und" matching any place); without, only to slots without a
    // message. Returns the number of messages attached.
    int handleMessageDescriptor(const MessageDescriptor& message, const ArrayOfLanguageCode& languages);

private:
    int m_cellCount;
    int m_cells[MAX_CELLS];
    NetworkChange m_changes[MAX_CHANGES];
};

#endif
