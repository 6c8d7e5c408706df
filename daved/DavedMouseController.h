// The USB mouse of the open internet browser: the kernel's combined mouse device "/dev/mice"
// (under the root folder) read on "DavedMouseReaderThread", each three-byte packet (buttons, x,
// y upwards) handed to the message processor's pointer update as a movement (scaled by 0.7, y
// downwards) and at most one button change. The USB input drivers are loaded once.
#ifndef DAVED_DAVEDMOUSECONTROLLER_H
#define DAVED_DAVEDMOUSECONTROLLER_H

#include "platform/browser/engine/DavedEngine.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

class DavedMessageProcessor;

class DavedMouseController {
public:
    // What one packet reports.
    struct Report {
        int dx;
        int dy;
        GOGI_MOUSE_BUTTON button;
        GOGI_MOUSE_EVENT event;
    };
    // A packet against the buttons of the one before (only the lowest changed button counts).
    static Report decode(const unsigned char packet[3], unsigned char previousButtons);

    // update is called for each packet (the processor's updateCursor; a test's own).
    typedef void (*Update)(void* datum, int dx, int dy, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event);
    DavedMouseController(Update update, void* datum);
    ~DavedMouseController();
    bool initialize();
    bool captureMouse();
    bool releaseMouse();
    bool isCaptured() const { return m_thread != nullptr; }

private:
    static void readerEntry(void* self);
    void read();

    bool m_loaded;
    ZIDAD_Thread m_thread;
    std::atomic<bool> m_run;
    unsigned char m_buttons;
    Update m_update;
    void* m_datum;
};

#endif
