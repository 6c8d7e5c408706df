/*
 * Decides whether a change of speed, stream index or position is allowed in the present state of
 * the data path, and carries out the change of speed. setSpeed asks canSetSpeed first, then
 * flushes the video decoder and repositions the source where trick mode is entered or left. During
 * trick mode handleTrickMode steps the parser between key frames, and isPacketRequired thins out
 * the packets by their times.
 */
#include "media/framework/TrickModeHelper.h"

#include "media/framework/AnyDecoderRunner.h"
#include "media/framework/AnyParser.h"
#include "media/framework/AnyRawPacket.h"
#include "media/framework/AnySource.h"
#include "media/framework/SourceCache.h"
#include "utilities/QuoltTracer.h"

namespace Media {
namespace {
QuoltTracer s_tracer("TrickModeHelper", false);
}

bool TrickModeHelper::parserHasSeekCapability(int bits) const {
    if (m_parser == nullptr) return false;
    AnySeeker* seeker = m_parser->seeker();
    return seeker != nullptr && (seeker->seekCapability() & bits) != 0;
}

// Only the switches between 0 and 1000 give false: going to 0 from 1000 does, going to 0 from 2000
// does not.
bool TrickModeHelper::needsTrickModeSupport(int speed) const {
    if (speed == 0) return m_speed != 1000;
    if (speed == 1000) return m_speed != 0;
    return true;
}

bool TrickModeHelper::canSetSpeed(int speed, int state) {
    if (speed == m_speed) return true;
    if ((speed == 0 && m_speed == 1000) || (speed == 1000 && m_speed == 0)) return true;
    // Other speeds step over key frames, so they need a video runner, a fully cached source and a
    // parser that can step.
    return (state == PATH_PARSING || state == PATH_IDLE) && m_videoRunner != nullptr && isSourceFullyCached(m_source) &&
           parserHasSeekCapability(AnySeeker::CAN_STEP_KEY_FRAMES);
}

bool TrickModeHelper::flushDecoderAndRewind(bool toLastPresented) {
    if (m_videoRunner == nullptr || !m_videoRunner->flush()) return false;
    int64_t position = toLastPresented ? m_videoRunner->lastPacketPosition() : m_videoRunner->nextPacketPosition();
    // A position of -1 means that the packet has no byte position; the flush alone is then enough.
    if (position == -1) return true;
    uint32_t high = 0;
    uint32_t low = 0;
    if (m_source == nullptr || !m_source->tell(high, low)) return false;
    uint64_t target = static_cast<uint64_t>(position);
    if (joinWords(high, low) == target) return true;
    if (!m_source->seek(highWord(target), lowWord(target), AnySource::FROM_START)) return false;
    // The parser did not make this seek itself, so it is told the new offset.
    if (m_parser != nullptr) m_parser->byteOffsetChanged(highWord(target), lowWord(target), false);
    return true;
}

bool TrickModeHelper::setSpeed(int speed, int state) {
    if (!canSetSpeed(speed, state)) return false;
    if (speed == m_speed) return true;
    bool fromTrick = isInTrickMode();
    // Back to the last presented packet, then on to a key frame. The times are forgotten so that
    // the next trick mode starts with a new reference.
    if (speed == 1000 && fromTrick) {
        if (!flushDecoderAndRewind(true)) return false;
        AnySeeker* seeker = m_parser != nullptr ? m_parser->seeker() : nullptr;
        if (seeker == nullptr || !seeker->seekNextKeyFrame(true)) return false;
        m_lastSeenTime = m_referenceTime = NO_TIME;
        m_followParser = true;
    } else if (speed == 0 && fromTrick) {
        if (!flushDecoderAndRewind(true)) return false;
        m_videoRunner->pause(true);
        m_followParser = true;
    } else if (speed != 0 && speed != 1000) {
        if (!flushDecoderAndRewind(false)) return false;
        m_lastSeenTime = m_referenceTime = NO_TIME;
    }
    // Stored last: a step that fails above leaves the old speed in force, though the decoder may
    // have been flushed already.
    m_speed = speed;
    return true;
}

bool TrickModeHelper::handleTrickMode() {
    if (!isInTrickMode() || m_parser == nullptr) return false;
    AnySeeker* seeker = m_parser->seeker();
    return seeker != nullptr && seeker->seekNextKeyFrame(m_speed > 0);
}

bool TrickModeHelper::isPacketRequired(AnyRawPacket* packet) {
    if (!isInTrickMode()) return true;
    uint32_t time = packet->presentationTime();
    // A packet without a time takes the one last seen.
    if (time == NO_TIME) time = m_lastSeenTime;
    m_lastSeenTime = time;
    if (m_referenceTime == NO_TIME) {
        m_referenceTime = time;
        return true;
    }
    // At speed 2000 the step is 400: with the reference at 10000, a packet at 10300 is dropped,
    // while one at 10500 is kept and becomes the reference. The difference is unsigned, so a
    // packet on the other side of the reference wraps to a large value and is kept as well.
    uint32_t step = static_cast<uint32_t>((m_speed < 0 ? -m_speed : m_speed) / 5);
    uint32_t moved = m_speed > 0 ? time - m_referenceTime : m_referenceTime - time;
    if (moved > step) {
        m_referenceTime = time;
        return true;
    }
    return false;
}

bool TrickModeHelper::canSetIndex(int, int index, int state) const {
    if (index == -1) return true;
    if (state == PATH_STOPPED) return false;
    if (state == PATH_CREATED) return true;
    return m_speed == 1000;
}

void TrickModeHelper::notifyIndexSet(int type, int index) {
    // Without a video stream there is nothing to step through, so the speed falls back to 1000
    // with no flush.
    if (type == STREAM_VIDEO && index == -1 && isInTrickMode()) {
        m_speed = 1000;
        return;
    }
    flushDecoderAndRewind(false);
}

bool TrickModeHelper::canSetPosition(int state) const {
    return (state == PATH_PARSING || state == PATH_IDLE) && m_speed == 1000 && isSourceFullyCached(m_source) &&
           parserHasSeekCapability(AnySeeker::CAN_SEEK_TIME);
}

}  // namespace Media
