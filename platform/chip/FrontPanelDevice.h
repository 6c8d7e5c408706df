// FrontPanelDevice: the kernel's front-panel device "/dev/fp" of the simulated board: a four-digit
// seven-segment display with a colon, one LED and three keys (down, up, standby).
//
// Writes of 1 to 4 bytes (the segment codes of the first digits, a segment lit when its bit is 0)
// or 5 bytes (the four digits and the colon byte, 0x10 colon on) are kept; the panel shows what
// they wrote, which shownText() reads back as characters ("init", "12:34"). Control requests:
//   0, 1, 2  register a process for the down, up and standby key: the argument is a
//            Registration, the process id and the signal the key is to send;
//   3, 4, 5  LED off, on, blinking (argument 0).
// On the box a key sends its signal to the registered process. The signals a panel uses
// (100 to 102) do not exist on a PC, so here the device's key thread "front panel keys" calls the
// handler installed for that signal number with installSignalHandler() instead.
//
// A board may have no panel: open() then fails. Tests and the console press keys (pressKey,
// "fp_key down|up|standby") and read the panel ("fp_show").
#ifndef PLATFORM_CHIP_FRONTPANELDEVICE_H
#define PLATFORM_CHIP_FRONTPANELDEVICE_H

#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

class FrontPanelDevice : private ZidadThreadTarget {
public:
    enum Key { KEY_DOWN = 0, KEY_UP = 1, KEY_STANDBY = 2, KEYS = 3 };
    enum Led { LED_OFF = 0, LED_ON = 1, LED_BLINKING = 2 };
    enum { REQUEST_LED_OFF = 3, REQUEST_LED_ON = 4, REQUEST_LED_BLINK = 5 };

    struct Registration {
        pid_t process;
        int signal;
    };

    typedef void (*SignalHandler)(int signal);

    static FrontPanelDevice& instance();

    // A descriptor (>= 0), or -1 when the board has no panel.
    int open();
    int close(int descriptor);
    // The bytes written (1 to 5), or -1 for a bad descriptor or another length.
    long write(int descriptor, const uint8_t* data, size_t length);
    // 0, or -1 for a bad descriptor, an unknown request or a missing argument.
    int control(int descriptor, unsigned request, const void* argument);
    // The stand-in for the signal handlers of the panel's signals; null removes one.
    void installSignalHandler(int signal, SignalHandler handler);

    // The key is pressed: its registered signal reaches its handler on the key thread.
    void pressKey(Key key);
    // Returns once every key pressed before has been handled.
    void waitIdle();

    // What tests and the console read.
    bool isPresent() const;
    bool isOpen() const;
    std::vector<std::vector<uint8_t>> writes() const;
    std::string shownText() const;
    int led() const;
    std::vector<unsigned> requests() const;  // every control request, in order

    // A board without a panel (false), or with one.
    void setPresent(bool present);
    // Present, closed, blank, no registrations or handlers, nothing kept.
    void reset();

    // The character a segment code shows ('?' for a pattern that is no character).
    static char characterOf(uint8_t code);

private:
    FrontPanelDevice();
    ~FrontPanelDevice() = delete;
    FrontPanelDevice(const FrontPanelDevice&) = delete;
    FrontPanelDevice& operator=(const FrontPanelDevice&) = delete;

    void threadMain() override;
    void ensureThread();

    enum { DESCRIPTOR = 3 };

    mutable std::mutex m_mutex;  // guards the fields below
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    bool m_present;
    int m_opens;  // open descriptors
    std::vector<std::vector<uint8_t>> m_writes;
    uint8_t m_shown[5];
    int m_led;
    std::vector<unsigned> m_requests;
    Registration m_registrations[KEYS];
    bool m_registered[KEYS];
    std::vector<std::pair<int, SignalHandler>> m_handlers;
    std::deque<Key> m_pressed;
    bool m_handling;
    bool m_threadStarted;
    ZidadThread m_thread;
};

#endif
