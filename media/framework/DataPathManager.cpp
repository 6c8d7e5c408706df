/*
 * Keeps the data paths of the open files in a fixed set of slots, with a table of the path that
 * carries each stream type and one reference clock for all of them. A path enters through
 * createDataPath(), gets its types through setIndexForType() and runs from play() or
 * playChanged(). The slots own the paths and the type table only points to them, so a path that no
 * type points to is deleted at the next clean-up. Speed and position changes are first checked
 * against the paths, then applied to the clock and the paths.
 */
#include "media/framework/DataPathManager.h"

#include "media/framework/DataPath.h"
#include "utilities/QuoltTracer.h"

namespace Media {
namespace {
QuoltTracer s_tracer("DataPathManager", false);
bool validType(int type) { return type >= 0 && type < STREAM_TYPE_COUNT; }
}  // namespace

DataPathManager::~DataPathManager() {
    if (m_initialised) closeAll();
}

// After a failure the call can be repeated; after a success the clock is not initialised again.
bool DataPathManager::init() {
    if (!m_initialised) m_initialised = m_clock.initialise();
    return m_initialised;
}

// On success the new path owns the source and parser; on false, also when all slots are taken,
// they stay with the caller. The path carries no type yet, so it needs setIndexForType() before
// play(), which deletes unused paths.
bool DataPathManager::createDataPath(AnySource* source, AnyParser* parser, DecoderPool* decoders, RendererPool* renderers,
                                     AnyDataPathObserver* observer) {
    if (source == nullptr || parser == nullptr) return false;
    int free = -1;
    for (int slot = 0; slot < PATH_COUNT; ++slot) {
        if (m_path[slot] == nullptr) {
            free = slot;
            break;
        }
    }
    if (free < 0) return false;
    DataPath* path = new DataPath(source, parser, decoders, renderers, observer, &m_clock);
    if (!path->init()) {
        // The source and parser stay with the caller.
        path->forgetComponents();
        delete path;
        return false;
    }
    m_path[free] = path;
    return true;
}

bool DataPathManager::carriesType(DataPath* path) {
    for (DataPath* carrier : m_typePath) {
        if (carrier == path) return true;
    }
    return false;
}

// All pointers to the path are cleared before the delete, because its destructor waits for the
// thread and calls the observer, and a path on its way out must not be found meanwhile. One path
// may carry several types, so the whole table is searched.
void DataPathManager::deletePath(int slot) {
    DataPath* path = m_path[slot];
    m_path[slot] = nullptr;
    for (DataPath*& carrier : m_typePath) {
        if (carrier == path) carrier = nullptr;
    }
    delete path;
}

// A path that was created but has not been given a type counts as unused too.
void DataPathManager::closeUnusedDataPaths() {
    for (int slot = 0; slot < PATH_COUNT; ++slot) {
        if (m_path[slot] != nullptr && !carriesType(m_path[slot])) deletePath(slot);
    }
}

void DataPathManager::closeAll() {
    for (int slot = 0; slot < PATH_COUNT; ++slot) {
        if (m_path[slot] != nullptr) deletePath(slot);
    }
    for (DataPath*& carrier : m_typePath) carrier = nullptr;
    // The clock is stopped after the paths are gone, since their threads and renderers work with
    // it until then.
    m_clock.stop();
    m_clock.setExternalClock(nullptr);
    clearFinished();
}

int DataPathManager::setIndexForType(const char* filespec, int type, int index) {
    if (filespec == nullptr || !validType(type)) return INDEX_FAILED;
    DataPath* path = nullptr;
    for (DataPath* candidate : m_path) {
        if (candidate != nullptr && candidate->sameFileSpec(filespec)) {
            path = candidate;
            break;
        }
    }
    if (path == nullptr) return NO_PATH_FOR_FILE;
    if (!path->setIndexForType(type, index)) return INDEX_FAILED;
    if (index == -1) {
        // Cleared only if this path still carries the type; another file may have taken it over.
        if (m_typePath[type] == path) m_typePath[type] = nullptr;
        closeUnusedDataPaths();
    } else {
        // A path that carried the type before stays in its slot until the next
        // closeUnusedDataPaths().
        m_typePath[type] = path;
    }
    // The path may have gained or lost the renderer whose clock was in use, so the choice is made
    // again.
    updateReferenceClock();
    return INDEX_SET;
}

// If this was the last type of its path, the path itself is deleted.
bool DataPathManager::removeType(int type) {
    if (!validType(type) || m_typePath[type] == nullptr) return false;
    if (!m_typePath[type]->setIndexForType(type, -1)) return false;
    m_typePath[type] = nullptr;
    closeUnusedDataPaths();
    return true;
}

bool DataPathManager::isEmpty() {
    for (DataPath* path : m_path) {
        if (path != nullptr) return false;
    }
    return true;
}

bool DataPathManager::play() {
    closeUnusedDataPaths();
    if (isEmpty()) return false;
    // The clock is set to normal speed and time 0 before any path starts, so that all of them
    // begin on the same time.
    m_clock.setSpeed(1000);
    m_clock.setExternalClock(nullptr);
    m_clock.start(0);
    for (DataPath* path : m_path) {
        // One path that does not start closes all of them, including those already running.
        if (path != nullptr && !path->play()) {
            clearFinished();
            closeAll();
            return false;
        }
    }
    clearFinished();
    return true;
}

// Starts only the paths that wait for it and leaves the clock and the others running. Just the
// types carried by the started paths lose their finished mark.
bool DataPathManager::playChanged() {
    closeUnusedDataPaths();
    if (isEmpty()) return false;
    for (DataPath* path : m_path) {
        if (path == nullptr || !path->awaitsPlay()) continue;
        if (!path->play()) return false;
        for (int type = 0; type < STREAM_TYPE_COUNT; ++type) {
            if (m_typePath[type] == path) m_finished[type] = false;
        }
    }
    return true;
}

// Pause and normal speed need the consent of each path. At other speeds only the video path runs,
// so the others must be able to pause and to take a new position, which they need when normal
// speed returns.
bool DataPathManager::canSetSpeed(int speed) {
    if (isEmpty()) return false;
    if (speed == 0 || speed == 1000) {
        for (DataPath* path : m_path) {
            if (path != nullptr && !path->canSetSpeed(speed)) return false;
        }
        return true;
    }
    DataPath* video = m_typePath[STREAM_VIDEO];
    if (video == nullptr || !video->canSetSpeed(speed)) return false;
    for (DataPath* path : m_path) {
        if (path != nullptr && path != video && (!path->canSetSpeed(0) || !path->canSetPosition())) return false;
    }
    return true;
}

bool DataPathManager::pauseNonVideoDataPaths() {
    DataPath* video = m_typePath[STREAM_VIDEO];
    for (DataPath* path : m_path) {
        if (path != nullptr && path != video && !path->setSpeed(0)) return false;
    }
    // Noted only when all the others have paused; setPathSpeeds() uses it to know that they have
    // fallen behind the clock.
    m_nonVideoPaused = true;
    return true;
}

bool DataPathManager::setPathSpeeds(int speed) {
    m_clock.setSpeed(speed);
    if (speed != 0 && speed != 1000) {
        DataPath* video = m_typePath[STREAM_VIDEO];
        if (video == nullptr || !video->setSpeed(speed)) return false;
        return pauseNonVideoDataPaths();
    }
    // The other paths stood still while video ran fast. On the return to 1000 with the clock at
    // 92000, each of them is first moved to 92000 and then set running.
    bool moveOthers = speed == 1000 && m_nonVideoPaused;
    m_nonVideoPaused = false;
    DataPath* video = m_typePath[STREAM_VIDEO];
    uint32_t reference = m_clock.getReferenceTime();
    for (DataPath* path : m_path) {
        if (path == nullptr) continue;
        if (moveOthers && path != video) path->setPosition(reference);
        if (!path->setSpeed(speed)) return false;
    }
    return true;
}

bool DataPathManager::setSpeed(int speed) {
    int current = m_clock.getSpeed();
    if (speed == current) return true;
    if (!canSetSpeed(speed)) return false;
    if (!setPathSpeeds(speed)) {
        // Some paths may already have the new speed, so all are brought back to normal speed
        // before the failure is returned.
        setPathSpeeds(1000);
        return false;
    }
    // A stream that finished in one direction has data again in the other, for example from 1000
    // to -2000. Speed 0 counts as forward.
    if ((speed < 0) != (current < 0)) clearFinished();
    return true;
}

bool DataPathManager::setPosition(uint32_t seconds) {
    for (DataPath* path : m_path) {
        if (path != nullptr && !path->canSetPosition()) return false;
    }
    // Noted before the clock is moved, as the place to return to if a path refuses.
    uint32_t noted = m_clock.getReferenceTime();
    // Seconds become milliseconds, so 5 gives 5000; 0 gives 100 instead of 0.
    uint32_t target = seconds == 0 ? 100 : seconds * 1000;
    m_clock.start(target);
    for (DataPath* path : m_path) {
        if (path != nullptr && !path->setPosition(target)) {
            // One path refused: every path and the clock go back to where they were, and the
            // caller hears of the failure.
            for (DataPath* back : m_path) {
                if (back != nullptr) back->setPosition(noted);
            }
            m_clock.start(noted);
            return false;
        }
    }
    return true;
}

bool DataPathManager::setTimeCorrectionForType(int type, int32_t ms) {
    if (!validType(type) || m_typePath[type] == nullptr) return false;
    return m_typePath[type]->setTimeCorrectionForType(type, ms);
}

// Returns 1 with details, 0 if the path has none to give, and 2 if no path plays the file, which
// is also the answer to a null name.
int DataPathManager::getFileDetails(const char* filespec, bool flag, ZAZ_MediaPlayerFileDetails*& details) {
    details = nullptr;
    for (DataPath* path : m_path) {
        if (path != nullptr && path->sameFileSpec(filespec)) {
            details = path->getFileDetails(flag);
            return details != nullptr ? 1 : 0;
        }
    }
    return 2;
}

void DataPathManager::setFinished(int type) {
    if (validType(type)) m_finished[type] = true;
}

void DataPathManager::clearFinished() {
    for (bool& finished : m_finished) finished = false;
}

// Types without a path do not count, so with no type carried at all the answer is true.
bool DataPathManager::isAllFinished() {
    for (int type = 0; type < STREAM_TYPE_COUNT; ++type) {
        if (m_typePath[type] != nullptr && !m_finished[type]) return false;
    }
    return true;
}

// The first path in slot order that offers a clock wins. If none does, the external clock is
// removed.
void DataPathManager::updateReferenceClock() {
    for (DataPath* path : m_path) {
        if (path == nullptr) continue;
        AnyClock* clock = path->getPreferredClock();
        if (clock != nullptr) {
            m_clock.setExternalClock(clock);
            return;
        }
    }
    m_clock.setExternalClock(nullptr);
}

}  // namespace Media
