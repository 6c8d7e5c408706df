/*
 * Keeps one process-wide picture of what can be received and how tuning behaves, which the console
 * commands, tests and simulated front ends share. The headend is loaded lazily and handed out as a
 * shared pointer, so a caller keeps a consistent headend even when another is put on air
 * meanwhile. One non-recursive mutex guards the settings, so a method that needs another locking
 * method calls it before taking the mutex itself. Holding packet streams is passed on to
 * PacketSource, which keeps that state outside this object.
 */
#include "platform/frontends/SimulatedBroadcast.h"

#include "platform/frontends/PacketSource.h"

#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const SimulatedBroadcast::DEFAULT_HEADEND_PATH = "/broadcast/headend.txt";

namespace {

// The console's "off_air <kHz> on|off": takes the multiplex on that frequency off air (an aerial
// that no longer receives it) or puts it back.
void offAirCommand(void* argument) {
    const char* text = static_cast<const char*>(argument);
    unsigned long kHz = 0;
    char state[4] = {};
    // The width in %3s leaves room for the terminator in the four-byte buffer. The upper bound
    // matters where unsigned long has 64 bits: without it the cast to uint32_t below would wrap to
    // another frequency.
    if (text == nullptr || std::sscanf(text, "%lu %3s", &kHz, state) != 2 || kHz == 0 || kHz > 0xFFFFFFFFul ||
        (std::strcmp(state, "on") != 0 && std::strcmp(state, "off") != 0)) {
        ZIDAD_DebugOut("usage: off_air <kHz> on|off\n", 0);
        return;
    }
    const bool offAir = std::strcmp(state, "on") == 0;
    SimulatedBroadcast::instance().setOffAir(static_cast<uint32_t>(kHz), offAir);
    ZIDAD_DebugPrintf("broadcast: %lu kHz %s\n", kHz, offAir ? "off air" : "on air");
}

// The console's "acquisition_hold on|off": holds the verdict of every acquisition not yet decided,
// or lets them decide.
void acquisitionHoldCommand(void* argument) {
    const char* text = static_cast<const char*>(argument);
    char state[4] = {};
    if (text == nullptr || std::sscanf(text, "%3s", state) != 1 || (std::strcmp(state, "on") != 0 && std::strcmp(state, "off") != 0)) {
        ZIDAD_DebugOut("usage: acquisition_hold on|off\n", 0);
        return;
    }
    const bool held = std::strcmp(state, "on") == 0;
    SimulatedBroadcast::instance().setAcquisitionsHeld(held);
    ZIDAD_DebugOut(held ? "broadcast: acquisitions held\n" : "broadcast: acquisitions decide\n", 0);
}

}  // namespace

SimulatedBroadcast& SimulatedBroadcast::instance() {
    // Never destroyed: packet sources may still look at it while the process ends.
    static SimulatedBroadcast* broadcast = new SimulatedBroadcast();
    return *broadcast;
}

void SimulatedBroadcast::registerCommands() {
    ZIDAD_RegisterCommand("off_air", "Take a multiplex off air or put it back: <kHz> on|off", offAirCommand, ZIDAD_DEBUG_PARAM_STRING);
    ZIDAD_RegisterCommand("acquisition_hold", "Hold the verdict of every tuning attempt (on) or let them decide (off)",
                          acquisitionHoldCommand, ZIDAD_DEBUG_PARAM_STRING);
}

// A variable that is set but empty counts as not set. A path it names is used as it stands, while
// the default is placed below the root folder.
std::string SimulatedBroadcast::defaultHeadendPath() {
    const char* named = getenv("QUOLT_HEADEND");
    return named != nullptr && *named != '\0' ? std::string(named) : quoltRootPath(DEFAULT_HEADEND_PATH);
}

SimulatedBroadcast::SimulatedBroadcast()
    : m_headend(std::make_shared<Headend>()), m_loadAttempted(false), m_lockDelayOverrideMs(-1), m_paced(true), m_acquisitionsHeld(false) {}

// The file is parsed without the mutex, so other callers see the previous headend until the new
// one is complete.
bool SimulatedBroadcast::loadHeadend(const std::string& path) {
    auto headend = std::make_shared<Headend>();
    std::string error;
    bool loaded = headend->load(path, &error);
    if (!loaded) {
        ZIDAD_DebugPrintf("SIMULATED BROADCAST ERROR: %s; nothing is on air\n", error.c_str());
        // A failed load may have filled part of the object, so an empty one takes its place.
        // Having no clock, it is meant to leave the air empty.
        headend = std::make_shared<Headend>();
    }
    if (headend->hasClock()) {
        m_clock.start(headend->clockUtc());
    } else {
        m_clock.stop();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_headend = headend;
    // Set after a failure too, so headend() does not read a faulty file again on each call.
    m_loadAttempted = true;
    m_lastError = error;
    return loaded;
}

std::shared_ptr<const Headend> SimulatedBroadcast::headend() {
    {
        // The lock ends with this block because loadHeadend() takes the same mutex and would
        // otherwise deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_loadAttempted) return m_headend;
    }
    loadHeadend(defaultHeadendPath());
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_headend;
}

std::string SimulatedBroadcast::lastError() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}

unsigned SimulatedBroadcast::lockDelayMs() {
    // Fetched before locking, since headend() locks too and may load the file.
    std::shared_ptr<const Headend> onAir = headend();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zero is a real setting, meaning no delay; only negative values fall through. With an
    // override of -1 and a headend value of 250 the result is 250, and with both negative it is
    // 100.
    if (m_lockDelayOverrideMs >= 0) return unsigned(m_lockDelayOverrideMs);
    if (onAir->lockDelayMs() >= 0) return unsigned(onAir->lockDelayMs());
    return DEFAULT_LOCK_DELAY_MS;
}

void SimulatedBroadcast::setLockDelayMs(int ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lockDelayOverrideMs = ms;
}

bool SimulatedBroadcast::paced() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paced;
}

void SimulatedBroadcast::setPaced(bool paced) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paced = paced;
}

void SimulatedBroadcast::setAcquisitionsHeld(bool held) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A repeated hold keeps the first start time, so verdicts already held do not slip out.
    if (held && !m_acquisitionsHeld) m_acquisitionsHeldSince = std::chrono::steady_clock::now();
    m_acquisitionsHeld = held;
}

bool SimulatedBroadcast::acquisitionsHeld() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquisitionsHeld;
}

// A verdict due before the hold began, or at that very moment, is not held, even if nobody has
// looked at it yet. With a hold from 500 ms, one due at 400 ms is given and one due at 600 ms
// waits.
bool SimulatedBroadcast::holdsVerdictDueAt(std::chrono::steady_clock::time_point due) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquisitionsHeld && due > m_acquisitionsHeldSince;
}

void SimulatedBroadcast::setOffAir(uint32_t frequencyKHz, bool offAir) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (offAir) {
        m_offAirKHz.insert(frequencyKHz);
    } else {
        m_offAirKHz.erase(frequencyKHz);
    }
}

bool SimulatedBroadcast::isOnAir(const Multiplex& mux) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_offAirKHz.count(mux.frequencyKHz) == 0;
}

void SimulatedBroadcast::setHeld(bool held) { PacketSource::setHeld(held); }

void SimulatedBroadcast::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_headend = std::make_shared<Headend>();
    // Makes the next headend() call read the default file again.
    m_loadAttempted = false;
    m_lastError.clear();
    m_lockDelayOverrideMs = -1;
    m_paced = true;
    m_acquisitionsHeld = false;
    PacketSource::setHeld(false);
    m_offAirKHz.clear();
    m_clock.stop();
}
