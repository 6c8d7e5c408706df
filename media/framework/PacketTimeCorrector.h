// A stream's time correction: added to each packet's presentation time before it is decoded.
#ifndef MEDIA_FRAMEWORK_PACKETTIMECORRECTOR_H
#define MEDIA_FRAMEWORK_PACKETTIMECORRECTOR_H

#include "media/framework/AnyRawPacket.h"

#include <atomic>
#include <cstdint>

namespace Media {

class PacketTimeCorrector {
public:
    void setTimeCorrection(int32_t ms) { m_correction = ms; }
    int32_t correction() const { return m_correction; }
    uint32_t getOriginalTimeFromCorrected(uint32_t ms) const { return static_cast<uint32_t>(ms - m_correction); }
    // Type 1 subtracts the correction, any other adds it.
    uint32_t convertTime(uint32_t ms, int type) const {
        return type == 1 ? static_cast<uint32_t>(ms - m_correction) : static_cast<uint32_t>(ms + m_correction);
    }
    void applyTimeCorrection(AnyRawPacket* packet) const {
        int32_t correction = m_correction;
        if (correction != 0 && packet != nullptr) packet->setPresentationTime(static_cast<uint32_t>(packet->presentationTime() + correction));
    }

private:
    std::atomic<int32_t> m_correction{0};
};

}  // namespace Media

#endif
