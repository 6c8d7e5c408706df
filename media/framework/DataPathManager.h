// The engine's data paths (up to six), which path carries each stream type, and the reference
// clock they share; it applies play, speed and position requests to all paths alike.
#ifndef MEDIA_FRAMEWORK_DATAPATHMANAGER_H
#define MEDIA_FRAMEWORK_DATAPATHMANAGER_H

#include "media/framework/AnyRawPacket.h"
#include "media/framework/ReferenceClockManager.h"
#include "porting/media/zaz_media_player.h"

namespace Media {

class AnySource;
class AnyParser;
class AnyDataPathObserver;
class DataPath;
class DecoderPool;
class RendererPool;

class DataPathManager {
public:
    enum { PATH_COUNT = 6 };
    // Answers of setIndexForType.
    enum { INDEX_FAILED = 0, INDEX_SET = 1, NO_PATH_FOR_FILE = 2 };
    DataPathManager() = default;
    ~DataPathManager();
    bool init();
    bool createDataPath(AnySource* source, AnyParser* parser, DecoderPool* decoders, RendererPool* renderers, AnyDataPathObserver* observer);
    int setIndexForType(const char* filespec, int type, int index);
    bool removeType(int type);
    void closeUnusedDataPaths();
    void closeAll();
    bool play();
    bool playChanged();
    bool canSetSpeed(int speed);
    bool setSpeed(int speed);
    int getSpeed() { return m_clock.getSpeed(); }
    bool setPosition(uint32_t seconds);
    uint32_t getPosition() { return m_clock.getReferenceTime() / 1000; }
    uint32_t getReferenceTime() { return m_clock.getReferenceTime(); }
    bool setTimeCorrectionForType(int type, int32_t ms);
    // 2 when no path plays the file; else 1 with the path's details, 0 when it has none.
    int getFileDetails(const char* filespec, bool flag, ZAZ_MediaPlayerFileDetails*& details);
    void setFinished(int type);
    void clearFinished();
    bool isAllFinished();
    bool isEmpty();
    void updateReferenceClock();
    ReferenceClockManager& clockManager() { return m_clock; }

private:
    DataPathManager(const DataPathManager&) = delete;
    DataPathManager& operator=(const DataPathManager&) = delete;
    bool carriesType(DataPath* path);
    void deletePath(int slot);
    bool pauseNonVideoDataPaths();
    bool setPathSpeeds(int speed);

    DataPath* m_path[PATH_COUNT] = {};
    DataPath* m_typePath[STREAM_TYPE_COUNT] = {};
    bool m_finished[STREAM_TYPE_COUNT] = {};
    ReferenceClockManager m_clock;
    bool m_initialised = false;
    bool m_nonVideoPaused = false;
};

}  // namespace Media

#endif
