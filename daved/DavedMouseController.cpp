// The USB mouse of the open internet browser: see DavedMouseController.h.
#include "daved/DavedMouseController.h"

#include "porting/system/zaz_system_command.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/quolt_root.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cmath>
#include <string>

namespace {

// Reads three-byte mouse packets on a thread of its own and passes each one to the callback given
// at construction. initialize has to come first, because captureMouse refuses without it;
// captureMouse then starts the thread, and releaseMouse clears m_run and waits for it to end. The
// thread works on this object, so the destructor releases it as well.
QuoltTracer s_tracer("daved/operamousecontroller", false);

const GOGI_MOUSE_BUTTON kButtons[3] = {GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_BUTTON_RIGHT, GOGI_MOUSE_BUTTON_MIDDLE};

void loadModule(const char* path) {
    std::string module = quoltRootPath(path);
    const char* argv[] = {"insmod", module.c_str(), nullptr};
    zaz_run_tool(argv);
}

}  // namespace

DavedMouseController::Report DavedMouseController::decode(const unsigned char packet[3], unsigned char previous) {
    Report report = {0, 0, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE};
    for (int bit = 0; bit < 3; ++bit) {
        unsigned char mask = (unsigned char)(1u << bit);
        // Compares one button's state with the packet before. With previous 1 and a first byte of
        // 0, the left button differs and is reported as up.
        if ((packet[0] & mask) != (previous & mask)) {
            report.button = kButtons[bit];
            report.event = (packet[0] & mask) ? GOGI_MOUSE_DOWN : GOGI_MOUSE_UP;
            break;
        }
    }
    // The byte is a signed count: 0xF6 is -10 and gives -7. Rounding instead of cutting keeps a
    // single count, 0.7, as a move of 1.
    report.dx = int(std::lround(int(static_cast<signed char>(packet[1])) * 0.7));
    // Negated because the mouse counts upwards while screen rows count downwards: 10 up gives -7.
    report.dy = int(std::lround(-int(static_cast<signed char>(packet[2])) * 0.7));
    return report;
}

DavedMouseController::DavedMouseController(Update update, void* datum)
    : m_loaded(false), m_thread(nullptr), m_run(false), m_buttons(0), m_update(update), m_datum(datum) {}

DavedMouseController::~DavedMouseController() { releaseMouse(); }

bool DavedMouseController::initialize() {
    if (m_loaded) return true;
    loadModule("/lib/modules/hid.ko");
    loadModule("/lib/modules/usbhid.ko");
    m_loaded = true;
    return true;
}

bool DavedMouseController::captureMouse() {
    if (!m_loaded || m_thread) return false;
    m_run.store(true);
    // Cleared before the thread starts, since the reader uses it from its first packet.
    m_buttons = 0;
    m_thread = ZIDAD_ThreadCreate(readerEntry, this, 0x4000, ZIDAD_TaskPriority(2), "DavedMouseReaderThread");
    if (!m_thread) {
        m_run.store(false);
        return false;
    }
    return true;
}

// Must not be called from the update callback, which runs on the very thread waited for here. A
// second call finds no thread and returns false.
bool DavedMouseController::releaseMouse() {
    if (!m_loaded || !m_thread) return false;
    m_run.store(false);
    ZIDAD_ThreadWaitForExit(m_thread);
    ZIDAD_ThreadDelete(m_thread);
    m_thread = nullptr;
    return true;
}

void DavedMouseController::readerEntry(void* self) { static_cast<DavedMouseController*>(self)->read(); }

void DavedMouseController::read() {
    // Opened without blocking: a FIFO without a writer would hold the open until one comes.
    std::string path = quoltRootPath("/dev/mice");
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("no mouse device %s\n", path.c_str()));
        return;
    }
    unsigned char packet[3];
    size_t have = 0;
    while (m_run.load()) {
        pollfd wait = {fd, POLLIN, 0};
        // Two seconds at most, in short steps so that a release is noticed soon.
        int ready = poll(&wait, 1, 100);
        // A timeout or an interrupted poll goes back to the loop's test of m_run.
        if (ready <= 0) continue;
        if (wait.revents & (POLLHUP | POLLERR)) {
            if (!(wait.revents & POLLIN)) {
                usleep(20000);  // a FIFO whose writer has gone: wait for the next one
                continue;
            }
        }
        // Asks only for the bytes still lacking, so a packet that arrives in pieces is put
        // together and a read does not run into the next one.
        ssize_t got = ::read(fd, packet + have, sizeof packet - have);
        if (got <= 0) continue;
        have += size_t(got);
        if (have < sizeof packet) continue;
        have = 0;
        Report report = decode(packet, m_buttons);
        if (m_update) m_update(m_datum, report.dx, report.dy, report.button, report.event);
        m_buttons = packet[0];
    }
    close(fd);
}
