/*
 * Keeps the newest player in a file-wide pointer so that the static console handlers have an
 * object to act on. The handlers hold the file mutex while they use the player and then take its
 * semaphore inside replay; code that needs both must keep that order.
 */
#include "slx/selection/TSFilePlayer.h"

#include "utilities/os/zidad_debug.h"

#include <cstring>
#include <mutex>

namespace {

// The player the console commands act on; a command runs whole under the mutex, so a player
// is never deleted under it.
std::mutex s_playerMutex;
TSFilePlayer* s_player = nullptr;
std::once_flag s_commandsRegistered;

const char* const HELP = "change the playback stream";

}  // namespace

TSFilePlayer::TSFilePlayer() : m_portingPlayer(nullptr), m_replayRequested(false), m_replayPending(false), m_loop(false) {
    memset(m_streamName, 0, sizeof m_streamName);
    // The semaphore must be ready before the pointer is published, since a command may use the
    // player as soon as the mutex is released.
    m_semaphore.initialise(1);
    {
        std::lock_guard<std::mutex> lock(s_playerMutex);
        s_player = this;
    }
    std::call_once(s_commandsRegistered, [] {
        ZIDAD_RegisterCommand("replay_stream", HELP, &TSFilePlayer::replayStreamCommand, ZIDAD_DEBUG_PARAM_NONE);
        ZIDAD_RegisterCommand("loop_stream", HELP, &TSFilePlayer::loopStreamCommand, ZIDAD_DEBUG_PARAM_NONE);
    });
}

TSFilePlayer::~TSFilePlayer() {
    std::lock_guard<std::mutex> lock(s_playerMutex);
    // A newer player may have taken the pointer over, and deleting an older one must not cut the
    // commands off from it. Taking the mutex also waits for a running command to finish.
    if (s_player == this) s_player = nullptr;
}

bool TSFilePlayer::isNewTuneRequest(const char* name) const {
    if (name == nullptr) return false;
    m_semaphore.wait();
    bool differs = strncmp(name, m_streamName, sizeof m_streamName) != 0;
    m_semaphore.signal();
    return differs;
}

bool TSFilePlayer::replayRequested() const {
    m_semaphore.wait();
    bool requested = m_replayRequested || m_replayPending;
    m_semaphore.signal();
    return requested;
}

bool TSFilePlayer::loopEnabled() const {
    m_semaphore.wait();
    bool loop = m_loop;
    m_semaphore.signal();
    return loop;
}

void TSFilePlayer::replay(bool toggleLoop) {
    m_semaphore.wait();
    m_replayRequested = false;
    m_replayPending = false;
    if (toggleLoop) m_loop = !m_loop;
    m_semaphore.signal();
}

void TSFilePlayer::replayStreamCommand(void*) {
    std::lock_guard<std::mutex> lock(s_playerMutex);
    // The command stays registered after the players are gone, so there may be none to act on.
    if (s_player != nullptr) s_player->replay(false);
}

void TSFilePlayer::loopStreamCommand(void*) {
    std::lock_guard<std::mutex> lock(s_playerMutex);
    if (s_player != nullptr) s_player->replay(true);
}
