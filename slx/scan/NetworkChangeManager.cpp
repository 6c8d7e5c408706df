/*
 * Keeps announced network changes in a fixed array of slots, where a change id other than -1 means
 * the slot is taken. Cells have to be registered first, since changes for unknown cells are passed
 * over. The change descriptors then fill slots, and the message descriptors put texts into slots
 * that already exist, so they must be handled second.
 */
#include "slx/scan/NetworkChangeManager.h"

#include "slx/descriptors/MessageDescriptor.h"
#include "slx/descriptors/NetworkChangeNotifyDescriptor.h"

NetworkChange* NetworkChangeManager::Find(int changeId, int version, int networkId) {
    for (NetworkChange& c : m_changes) {
        if (c.changeId() == changeId && c.version() == version && c.networkId() == networkId) return &c;
    }
    return nullptr;
}

NetworkChange* NetworkChangeManager::FindFreeSlot() {
    for (NetworkChange& c : m_changes) {
        if (c.changeId() == -1) return &c;
    }
    return nullptr;
}

bool NetworkChangeManager::gotCellID(int id) const {
    for (int i = 0; i < m_cellCount; ++i) {
        if (m_cells[i] == id) return true;
    }
    return false;
}

// A full cell table keeps the cells it has: changes for further cells are then only taken when
// broadcast for cell 0.
void NetworkChangeManager::addCell(int id) {
    if (gotCellID(id) || m_cellCount >= MAX_CELLS) return;
    m_cells[m_cellCount++] = id;
}

void NetworkChangeManager::clear(int networkId) {
    for (NetworkChange& c : m_changes) {
        if (networkId == ALL_NETWORKS || c.networkId() == networkId) c.clear();
    }
}

int NetworkChangeManager::getScanCount() const {
    int count = 0;
    for (const NetworkChange& c : m_changes) {
        if (c.changeId() != -1) ++count;
    }
    return count;
}

int NetworkChangeManager::handleNetworkChangeNotifyDescriptor(const NetworkChangeNotifyDescriptor& descriptor) {
    int count = 0;
    const int networkId = descriptor.getNetworkId();
    for (const NetworkChangeNotifyDescriptor::Cell& cell : descriptor.cells()) {
        const int cellId = static_cast<int>(cell.cellIdentifier);
        // Cell 0 stands for a change that applies whatever cell the receiver has been tuned to.
        if (cellId != 0 && !gotCellID(cellId)) continue;
        for (const NetworkChangeNotifyDescriptor::Change& change : cell.changes) {
            if (count >= MAX_CHANGES) return count;
            if (change.receiverCategory != 0 && change.receiverCategory != RECEIVER_CATEGORY) continue;
            const int id = static_cast<int>(change.networkChangeId), version = static_cast<int>(change.networkChangeVersion);
            // A change repeated under a second cell is counted again but stored once, with the
            // cell it was first seen under. The result can therefore be larger than the number of
            // slots filled.
            if (Find(id, version, networkId) != nullptr) {
                ++count;
                continue;
            }
            NetworkChange* slot = FindFreeSlot();
            if (slot == nullptr) continue;  // a full table drops the change
            slot->setChangeType(static_cast<NetworkChangeType>(change.changeType));
            slot->setEngineeringStartTime(change.startTimeOfChange);
            // The slot keeps the end of the change, not its duration: a start of 10:00 with a
            // duration of two hours gives a scan time of 12:00.
            DateTime end = change.startTimeOfChange;
            end.increment(change.changeDuration);
            slot->setScanTime(end);
            slot->setChangeId(id);
            slot->setVersion(version);
            slot->setInvariant(change.invariantTSIDPresent, static_cast<int>(change.tsid), static_cast<int>(change.onid));
            slot->setMessageId(static_cast<int>(change.messageId));
            slot->setNetworkId(networkId, cellId);
            ++count;
        }
    }
    return count;
}

int NetworkChangeManager::handleMessageDescriptor(const MessageDescriptor& message, const ArrayOfLanguageCode& languages) {
    int count = 0;
    const LanguageCode language = message.getLanguageCode();
    for (NetworkChange& c : m_changes) {
        if (c.changeId() == -1 || c.messageId() != static_cast<int>(message.getMessageId()) ||
            c.networkId() != static_cast<int>(message.getNetworkId())) {
            continue;
        }
        if (languages.size() == 0) {
            // This pass fills gaps only and leaves the language priority as it is, so a text
            // chosen by language is not overwritten.
            if (c.hasMessage()) continue;
            c.setMessage(message.getMessage(), message.getMessageLength());
            ++count;
            continue;
        }
        for (unsigned j = 0; j < languages.size(); ++j) {
            if (!(language == languages[j]) && !(language == "und")) continue;
            // A lower number is a better match, and a cleared slot starts at 255. With languages
            // A, B, a text in B sets priority 1, a later one in A replaces it with 0, and another
            // in B is then skipped because 0 < 1.
            if (c.languagePriority() < j) continue;
            c.setLanguagePriority(j);
            c.setMessage(message.getMessage(), message.getMessageLength());
            ++count;
        }
    }
    return count;
}
