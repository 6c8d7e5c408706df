// A data path's judge of speed and position changes: whether the path can take them and, during
// fast or backward play, stepping the parser from key frame to key frame and thinning the packets.
#ifndef MEDIA_FRAMEWORK_TRICKMODEHELPER_H
#define MEDIA_FRAMEWORK_TRICKMODEHELPER_H

#include <cstdint>

namespace Media {

class AnyParser;
class AnySource;
class AnyDecoderRunner;
class AnyRawPacket;

// The data path's states.
enum DataPathState { PATH_CREATED = 0, PATH_DISCOVERY = 1, PATH_PARSING = 2, PATH_IDLE = 3, PATH_STOPPED = 4 };

class TrickModeHelper {
public:
    TrickModeHelper(AnyParser* parser, AnySource* source) : m_parser(parser), m_source(source) {}
    bool canSetSpeed(int speed, int state);
    bool setSpeed(int speed, int state);
    bool needsTrickModeSupport(int speed) const;
    bool isInTrickMode() const { return m_speed != 0 && m_speed != 1000; }
    bool handleTrickMode();
    bool isPacketRequired(AnyRawPacket* packet);
    bool canSetIndex(int type, int index, int state) const;
    void notifyIndexSet(int type, int index);
    bool canSetPosition(int state) const;
    bool parserHasSeekCapability(int bits) const;
    bool mustSyncClockToParser() const { return m_followParser && (m_speed == 1000 || m_speed == 0); }
    void setSyncClockToParser() { m_followParser = true; }
    void clearSyncClockToParser() { m_followParser = false; }
    void setVideoDecoderRunner(AnyDecoderRunner* runner) { m_videoRunner = runner; }
    int getSpeed() const { return m_speed; }

private:
    bool flushDecoderAndRewind(bool toLastPresented);

    AnyParser* m_parser;
    AnySource* m_source;
    AnyDecoderRunner* m_videoRunner = nullptr;
    int m_speed = 1000;
    bool m_followParser = false;
    uint32_t m_lastSeenTime = 0xFFFFFFFFu;
    uint32_t m_referenceTime = 0xFFFFFFFFu;
};

}  // namespace Media

#endif
