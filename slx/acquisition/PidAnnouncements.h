// PidAnnouncements: how an SI reader follows the PID a satellite platform announces for its
// table. In the platform's mode the reader takes PIDs announced under its linkage type and moves
// to the last one when the mode comes on; with the mode off it returns to its standard PID. A
// move is a PidUpdateMessage to the reader's own thread; a full queue loses it.
#ifndef SLX_PIDANNOUNCEMENTS_H
#define SLX_PIDANNOUNCEMENTS_H

#include "slx/acquisition/HubMessaging.h"
#include "slx/acquisition/PidUpdateMessage.h"
#include "utilities/NeverFail.h"

#include <atomic>

class PidAnnouncements {
public:
    enum : unsigned { NO_PID = 8192 };

    PidAnnouncements(MessageQueue& queue, unsigned standardPid, unsigned linkageType)
        : m_queue(queue), m_standardPid(standardPid), m_linkageType(linkageType), m_mode(false), m_announcedPid(NO_PID) {}

    bool hasLinkageType(freesat::LinkageType type) const { return m_mode && static_cast<unsigned>(type) == m_linkageType; }
    // Only in the mode: remembers the PID and moves the reader to it.
    void pidUpdated(unsigned pid, freesat::LinkageType type) {
        if (!m_mode) return;
        m_announcedPid = pid;
        hubmessaging::postOrDrop(m_queue, new (quolt::neverFail) PidUpdateMessage(pid, type));
    }
    // On: to the PID last announced, if any. Off: back to the standard PID.
    void setModeEnabled(bool enabled) {
        m_mode = enabled;
        if (!enabled) {
            hubmessaging::postOrDrop(m_queue, new (quolt::neverFail) PidUpdateMessage(m_standardPid, freesat::LINKAGE_TYPE_NONE));
        } else if (m_announcedPid != NO_PID) {
            hubmessaging::postOrDrop(m_queue, new (quolt::neverFail)
                                                  PidUpdateMessage(m_announcedPid, static_cast<freesat::LinkageType>(m_linkageType)));
        }
    }

private:
    MessageQueue& m_queue;
    const unsigned m_standardPid;
    const unsigned m_linkageType;
    std::atomic<bool> m_mode;
    std::atomic<unsigned> m_announcedPid;
};

#endif
