// IrInput: the chip's infrared receiver and, in front of it, a simulated RC-5 remote control.
//
// The receiver decodes consumer RC-5 frames (mode MODE_RC5) into 16-bit codes:
//   bits 0-5 the command's low six bits, bits 6-10 the system address, bit 11 the toggle bit,
//   bit 12 the field bit (the inverted seventh command bit), bit 13 the first start bit;
// the preamble status of a frame says "preamble B" for the extended commands 64 to 127. A frame
// that repeats the last code within the repeat filter time is dropped. Each frame received is
// queued (at most EVENT_QUEUE events; an overflow drops the oldest) and the data-ready call-back
// runs on the receiver's own thread "ir input"; the owner then takes the events one by one.
//
// The remote: press() sends one frame and flips the remote's toggle bit for the next press;
// hold() sends the frame and repeats it every FRAME_INTERVAL_MS while the key is held, with the
// same toggle bit, as a real RC-5 remote does; startHold() holds a key until endHold() (or the next
// startHold()) lets it go, as a keyboard standing in for the remote does. Frames go out on the receiver's thread in the order
// asked; waitIdle() returns once everything sent has been received and its call-back has run.
//
// The repeats of a hold and the repeat filter count on the StepClock (utilities/StepClock.h), of
// which the receiver's thread is a participant: with the clock stopped, a test moves a hold on
// frame by frame with StepClock::advance, and the frames come exactly FRAME_INTERVAL_MS apart.
//
// A data filter (the wake-up filter) can be enabled: a pattern and a mask that a deep-sleeping
// chip compares received codes with. The model keeps it for the power model and tests.
//
// Console commands (registered on the first open): "ir_press <command> [address] [hold ms]".
#ifndef PLATFORM_CHIP_IRINPUT_H
#define PLATFORM_CHIP_IRINPUT_H

#include "platform/chip/ChipNotifier.h"
#include "utilities/StepClock.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class IrInput : private ZidadThreadTarget {
public:
    enum { MODE_NONE = 0, MODE_RC5 = 11 };
    enum { FRAME_INTERVAL_MS = 114, EVENT_QUEUE = 16, DEFAULT_ADDRESS = 8 };

    struct Settings {
        unsigned repeatFilterTime;  // ms
        int mode;
        ChipCallback dataReady;  // function(context, param) when events are waiting
    };

    struct Event {
        uint32_t code;
    };

    struct DataFilter {
        uint32_t pattern;
        uint32_t mask;
    };

    struct Rc5Frame {
        unsigned address;  // 0 to 31
        unsigned command;  // 0 to 127
        bool toggle;
    };

    static IrInput& instance();
    static void getDefaultSettings(Settings* settings);
    static uint32_t rc5Code(const Rc5Frame& frame);

    // Opens the receiver (index 0 only); false for another index or when it is open already.
    bool open(unsigned index, const Settings& settings);
    void close();
    bool isOpen() const;
    void getSettings(Settings* settings) const;

    // Takes at most max events (the oldest first) into events; *count the number taken.
    // CHIP_ERROR_NOT_STARTED when the receiver is not open.
    int getEvents(Event* events, unsigned max, unsigned* count);
    // Whether the last event taken was an extended command (preamble B).
    int getPreambleStatus(bool* preambleB) const;

    int enableDataFilter(const DataFilter& filter);
    int disableDataFilter();
    // False when no filter is enabled.
    bool dataFilter(DataFilter* filter) const;

    // The simulated remote.
    void press(unsigned command, unsigned address = DEFAULT_ADDRESS);
    void hold(unsigned command, unsigned holdMs, unsigned address = DEFAULT_ADDRESS);
    void sendFrame(const Rc5Frame& frame);
    // Holds the key until endHold or the next startHold: its frame at once, then repeated every
    // FRAME_INTERVAL_MS while held (a key let go before the first interval has gone sends one).
    void startHold(unsigned command, unsigned address = DEFAULT_ADDRESS);
    void endHold();
    void waitIdle();

    // Received frames since the reset, dropped ones included (tests).
    unsigned framesReceived() const;
    // Closed, no filter, nothing queued, toggle bit clear.
    void reset();

private:
    struct Transmission {
        Rc5Frame frame;
        unsigned repeats;  // frames after the first, FRAME_INTERVAL_MS apart
        unsigned hold;     // non-zero: repeated while the hold of that number lasts (startHold)
    };

    bool stillHeld(unsigned hold) const;

    IrInput();
    ~IrInput() = delete;
    IrInput(const IrInput&) = delete;
    IrInput& operator=(const IrInput&) = delete;

    void threadMain() override;
    void ensureThread();
    void queue(const Transmission& transmission);
    void receive(uint32_t code, bool preambleB);

    StepClock::Signal m_queued;  // a count per transmission queued

    mutable std::mutex m_mutex;  // guards the fields below
    std::condition_variable m_idle;
    bool m_open;
    Settings m_settings;
    std::deque<Event> m_events;
    std::deque<bool> m_eventPreambleB;
    bool m_lastPreambleB;
    bool m_filterEnabled;
    DataFilter m_filter;
    std::deque<Transmission> m_transmissions;
    bool m_sending;
    bool m_toggle;
    unsigned m_holdNumber;  // the number of the last startHold
    bool m_held;            // whether that hold lasts
    bool m_haveLast;
    uint32_t m_lastCode;
    uint32_t m_lastAtMs;  // StepClock time of the last frame
    unsigned m_frames;
    bool m_threadStarted;
    ZidadThread m_thread;
};

#endif
