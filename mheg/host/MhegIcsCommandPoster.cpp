/*
 * Hands work to the command thread as commands that check, at the moment they run, whether the
 * poster is still open.
 */
#include "mheg/host/MhegIcsCommandPoster.h"

#include "utilities/AnyCommand.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_os.h"

#include <utility>

static QuoltTracer s_tracer("mheg_ics_player", false);

namespace {

class GuardedCommand : public AnyCommand {
public:
    GuardedCommand(std::shared_ptr<void> guard, std::recursive_mutex& lock, const std::atomic<bool>& open, const std::function<void()>& work)
        : m_keep(std::move(guard)), m_lock(lock), m_open(open), m_work(work) {}
    void execute() override {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        if (m_open) m_work();
    }

private:
    // Keeps the lock and the flag that the two references below point to alive, since a queued
    // command may outlive the poster.
    std::shared_ptr<void> m_keep;
    std::recursive_mutex& m_lock;
    const std::atomic<bool>& m_open;
    std::function<void()> m_work;
};

}  // namespace

MhegIcsCommandPoster::MhegIcsCommandPoster(AnyCommandThread& thread, std::function<bool()> threadRunning)
    : m_thread(thread), m_threadRunning(std::move(threadRunning)), m_guard(std::make_shared<Guard>()) {}

bool MhegIcsCommandPoster::isOpen() const { return m_guard->open.load(); }

// Closed first, then waits for a command that is running.
void MhegIcsCommandPoster::close() {
    // With the flag cleared before the lock is taken, a command that gets the lock next finds the
    // poster closed and does nothing. The lock is recursive, so work that itself calls close()
    // does not block on its own command.
    m_guard->open = false;
    std::lock_guard<std::recursive_mutex> hold(m_guard->lock);
}

bool MhegIcsCommandPoster::post(std::function<void()> work) {
    while (true) {
        if (!isOpen()) return false;
        if (m_threadRunning && !m_threadRunning()) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("command thread ended: report dropped\n"));
            return false;
        }
        if (m_thread.enqueueCommand(new GuardedCommand(m_guard, m_guard->lock, m_guard->open, work))) return true;
        ZIDAD_Sleep(kRetryMs);
    }
}
