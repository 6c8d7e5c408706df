/*
 * Simulates an infrared remote and the receiver it talks to within one singleton. press, hold,
 * sendFrame and startHold queue a Transmission; threadMain takes them in order, codes the frame
 * with rc5Code and passes it to receive, which filters it, stores it in m_events and calls the
 * owner. The owner then empties m_events through getEvents. m_mutex guards the state shared
 * between the callers and the sender thread, m_queued counts the waiting transmissions, and m_idle
 * reports the end of each one.
 */
#include "platform/chip/IrInput.h"

#include "platform/chip/ChipResult.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sched.h>

namespace {

// "ir_press <command> [address] [hold ms]": a key of the simulated remote.
void irPressCommand(void* argument) {
    const char* text = static_cast<const char*>(argument);
    if (text == nullptr) return;
    char* end = nullptr;
    long command = strtol(text, &end, 0);
    if (end == text || command < 0 || command > 127) {
        ZIDAD_DebugOut("usage: ir_press <command 0-127> [address 0-31] [hold ms]\n", 0);
        return;
    }
    const char* rest = end;
    long address = strtol(rest, &end, 0);
    if (end == rest) address = IrInput::DEFAULT_ADDRESS;
    rest = end;
    long holdMs = strtol(rest, &end, 0);
    if (end == rest || holdMs < 0) holdMs = 0;
    unsigned addr = static_cast<unsigned>(address) & 31u;
    if (holdMs > 0) {
        IrInput::instance().hold(static_cast<unsigned>(command), static_cast<unsigned>(holdMs), addr);
    } else {
        IrInput::instance().press(static_cast<unsigned>(command), addr);
    }
}

}  // namespace

IrInput& IrInput::instance() {
    // Never destroyed: its thread may still run while the process ends.
    static IrInput* input = new IrInput();
    return *input;
}

IrInput::IrInput()
    : m_open(false),
      m_settings(),
      m_lastPreambleB(false),
      m_filterEnabled(false),
      m_filter(),
      m_sending(false),
      m_toggle(false),
      m_holdNumber(0),
      m_held(false),
      m_haveLast(false),
      m_lastCode(0),
      m_lastAtMs(0),
      m_frames(0),
      m_threadStarted(false) {}

void IrInput::getDefaultSettings(Settings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->mode = MODE_NONE;
}

// Command 12 at address 8 with the toggle clear gives 0x0C + 0x200 + 0x1000 + 0x2000 = 0x320C.
// Command 76 has the same low six bits but no field bit and gives 0x220C, so the two stay
// distinct.
uint32_t IrInput::rc5Code(const Rc5Frame& frame) {
    uint32_t code = frame.command & 0x3Fu;
    code |= (frame.address & 0x1Fu) << 6;
    if (frame.toggle) code |= 1u << 11;
    if (frame.command < 64) code |= 1u << 12;  // the field bit: the inverted seventh command bit
    code |= 1u << 13;
    return code;
}

bool IrInput::open(unsigned index, const Settings& settings) {
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (index != 0 || m_open) return false;
        m_open = true;
        m_settings = settings;
        m_events.clear();
        m_eventPreambleB.clear();
        // The first frame after an open is never taken for a repeat of one received before it.
        m_haveLast = false;
        static bool registered = false;
        first = !registered;
        registered = true;
    }
    if (first) {
        ZIDAD_RegisterCommand("ir_press", "Press a key of the simulated RC-5 remote: <command> [address] [hold ms]",
                              irPressCommand, ZIDAD_DEBUG_PARAM_STRING);
    }
    ensureThread();
    return true;
}

void IrInput::close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
    m_events.clear();
    m_eventPreambleB.clear();
}

bool IrInput::isOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

void IrInput::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int IrInput::getEvents(Event* events, unsigned max, unsigned* count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    *count = 0;
    if (!m_open) return CHIP_ERROR_NOT_STARTED;
    while (*count < max && !m_events.empty()) {
        events[(*count)++] = m_events.front();
        // The two queues move in step. The status kept is that of the last event taken, so a
        // caller who needs it for each event takes them with max 1.
        m_lastPreambleB = m_eventPreambleB.front();
        m_events.pop_front();
        m_eventPreambleB.pop_front();
    }
    return CHIP_OK;
}

int IrInput::getPreambleStatus(bool* preambleB) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open) return CHIP_ERROR_NOT_STARTED;
    *preambleB = m_lastPreambleB;
    return CHIP_OK;
}

int IrInput::enableDataFilter(const DataFilter& filter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open) return CHIP_ERROR_NOT_STARTED;
    m_filter = filter;
    m_filterEnabled = true;
    return CHIP_OK;
}

int IrInput::disableDataFilter() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_filterEnabled = false;
    return CHIP_OK;
}

bool IrInput::dataFilter(DataFilter* filter) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_filterEnabled && filter != nullptr) *filter = m_filter;
    return m_filterEnabled;
}

void IrInput::press(unsigned command, unsigned address) { hold(command, 0, address); }

// A hold of 300 ms gives 300 / 114 = 2 repeats, thus three frames at 0, 114 and 228 ms; anything
// under 114 ms sends one. The toggle is taken once here, so the whole hold carries the same bit.
void IrInput::hold(unsigned command, unsigned holdMs, unsigned address) {
    bool toggle;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        toggle = m_toggle;
        m_toggle = !m_toggle;
    }
    queue(Transmission{Rc5Frame{address, command, toggle}, holdMs / FRAME_INTERVAL_MS, 0});
}

void IrInput::sendFrame(const Rc5Frame& frame) { queue(Transmission{frame, 0, 0}); }

void IrInput::startHold(unsigned command, unsigned address) {
    bool toggle;
    unsigned number;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        toggle = m_toggle;
        m_toggle = !m_toggle;
        number = ++m_holdNumber;
        // 0 in a Transmission marks one with a fixed number of repeats, so the counter skips it
        // when it wraps.
        if (number == 0) number = ++m_holdNumber;
        m_held = true;
    }
    queue(Transmission{Rc5Frame{address, command, toggle}, 0, number});
}

void IrInput::endHold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = false;
}

bool IrInput::stillHeld(unsigned hold) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A newer startHold changes the number, which ends the older hold though m_held is still true.
    return m_held && m_holdNumber == hold;
}

void IrInput::queue(const Transmission& transmission) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Pushed before the signal is given: the sender takes the front without checking for an
        // empty queue, so each count must already have its entry.
        m_transmissions.push_back(transmission);
    }
    ensureThread();
    StepClock::instance().give(m_queued);
}

void IrInput::waitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_transmissions.empty() && !m_sending; });
}

unsigned IrInput::framesReceived() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

void IrInput::reset() {
    // A held key repeats without limit, so waitIdle would not return if the hold were not ended
    // first. Both calls take m_mutex themselves and so have to come before the lock below.
    endHold();
    waitIdle();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
    std::memset(&m_settings, 0, sizeof m_settings);
    m_events.clear();
    m_eventPreambleB.clear();
    m_lastPreambleB = false;
    m_filterEnabled = false;
    m_filter = DataFilter();
    m_toggle = false;
    m_held = false;
    m_haveLast = false;
    m_frames = 0;
}

void IrInput::ensureThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_threadStarted) return;
    // The clock is told of the thread before it starts and told again if the start fails;
    // m_threadStarted then stays false and the next open or queue tries again.
    StepClock::instance().threadStarting();
    m_threadStarted = m_thread.initialise(this, 0x8000, 5, "ir input");
    if (!m_threadStarted) StepClock::instance().threadNotStarted();
}

// Sends the queued transmissions frame by frame, FRAME_INTERVAL_MS apart within a hold.
void IrInput::threadMain() {
    // A remote's frames come on time whatever else the PC is doing: the sender runs as a real-time
    // thread where the system allows it (else at its normal priority).
    sched_param parameters;
    memset(&parameters, 0, sizeof parameters);
    parameters.sched_priority = 1;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
    StepClock& clock = StepClock::instance();
    for (;;) {
        clock.wait(m_queued);
        Transmission transmission;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            transmission = m_transmissions.front();
            m_transmissions.pop_front();
            // Set under the same lock as the pop, so waitIdle cannot see an empty queue while this
            // transmission is still to be sent.
            m_sending = true;
        }
        uint32_t code = rc5Code(transmission.frame);
        bool preambleB = transmission.frame.command >= 64;
        ZIDAD_Time_t start = clock.now();
        for (unsigned i = 0; transmission.hold != 0 || i <= transmission.repeats; ++i) {
            if (i > 0) {
                // Counted from the first frame, not from the previous one, so time spent in the
                // call-back does not add up.
                clock.sleepUntil(start + i * FRAME_INTERVAL_MS);
                // Asked after the sleep: the first frame has already gone out, and a key let go in
                // between ends here without another.
                if (transmission.hold != 0 && !stillHeld(transmission.hold)) break;
            }
            receive(code, preambleB);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sending = false;
        }
        m_idle.notify_all();
    }
}

// One frame arrives at the receiver: decoded, filtered, queued, and the owner called.
void IrInput::receive(uint32_t code, bool preambleB) {
    ChipCallback callback{};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_frames;
        if (!m_open || m_settings.mode != MODE_RC5) return;
        ZIDAD_Time_t now = StepClock::instance().now();
        bool filtered = m_haveLast && code == m_lastCode &&
                        ZIDAD_TimeSubtract(now, m_lastAtMs) < m_settings.repeatFilterTime;
        // Renewed by dropped frames as well, so each frame is measured against the one before:
        // with a filter time of 200 ms a hold gives one event however long it lasts, while with
        // 100 ms its frames, 114 ms apart, all pass. A new press flips the toggle bit and so has a
        // different code.
        m_haveLast = true;
        m_lastCode = code;
        m_lastAtMs = now;
        if (filtered) return;
        if (m_events.size() >= EVENT_QUEUE) {
            m_events.pop_front();
            m_eventPreambleB.pop_front();
        }
        m_events.push_back(Event{code});
        m_eventPreambleB.push_back(preambleB);
        callback = m_settings.dataReady;
    }
    // Called without the lock, so the owner may call getEvents from here. m_sending is still true,
    // so waitIdle or reset called from here would never return.
    if (callback.function != nullptr) callback.function(callback.context, callback.param);
}
