// AppNotify: the process-wide notify hook. Control API operations, and the other interfaces that
// clients call (the DVR, media player and removable device interfaces, the UI framework), report
// the name of each operation to it before running; a client that installs a function sees every
// name. Nothing in the receiver installs one, so a report is normally the test of one pointer.
//
// The hook is one function pointer for the whole process, neither per caller nor per thread. It
// is read and replaced atomically, so installing or removing it while reports run on other
// threads is safe; the function itself runs on the reporting thread and must be safe there.
#ifndef UTILITIES_APPNOTIFY_H
#define UTILITIES_APPNOTIFY_H

#include <atomic>

namespace quolt {

class AppNotify {
public:
    typedef void (*NotifyFunction)(const char* name);

    constexpr AppNotify() : m_function(nullptr) {}
    ~AppNotify() { m_function.store(nullptr); }

    // Installs the function; null uninstalls.
    void setNotifyFunction(NotifyFunction function) { m_function.store(function); }
    // Calls the installed function with text; nothing when none is installed.
    void callNotifyFunction(const char* text) const {
        NotifyFunction function = m_function.load();
        if (function != nullptr) function(text);
    }

private:
    AppNotify(const AppNotify&) = delete;
    AppNotify& operator=(const AppNotify&) = delete;

    std::atomic<NotifyFunction> m_function;
};

// The one hook of the process, empty before any other code runs.
extern AppNotify app_notify;

}  // namespace quolt

#endif
