// A stand-in DLNA stack for the media browser's tests: in-memory servers with their containers and
// items, browses answered synchronously or, for the asynchronous kind, by an event thread of the
// stand-in (as the DLNA kit's thread answers), and servers that can be removed.
#ifndef TESTS_APP_MEDIABROWSER_STANDINDLNASTACK_H
#define TESTS_APP_MEDIABROWSER_STANDINDLNASTACK_H

#include "ivra/AnyDlnaStack.h"
#include "ivra/publishers/IVRADlnaDevicePtr.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standindlna {

// Servers and objects form a tree that tests build by filling `root` and `children`. A synchronous
// browse copies the matching vector straight out. An asynchronous one creates a `Browse`, hands it
// to the caller and queues its answer with `Stack::answer`; the stack's thread later calls
// `finish`, after which `isError` and `takeResults` give the outcome. `Stack` guards its queue and
// server list with one lock and each `Browse` has its own, so results pass between threads without
// holding the stack's lock. Asynchronous browsing needs the `stack` pointer set, which `addServer`
// does for servers and `object` for media objects.
enum Kind { CONTAINER, IMAGE, AUDIO, VIDEO, OTHER };

// The kind decides which one of the four predicates is true; an `OTHER` object answers false to
// all of them.
class Object : public IVRADlnaMediaObject {
public:
    Object(const std::string& name, Kind kind) : m_name(name), m_kind(kind) {}
    UString getName() override { return UString(m_name.c_str()); }
    bool isDirectory() override { return m_kind == CONTAINER; }
    bool isImage() override { return m_kind == IMAGE; }
    bool isAudio() override { return m_kind == AUDIO; }
    bool isVideo() override { return m_kind == VIDEO; }
    bool browseDirectorySync(VectorOfIVRADlnaMediaObjectPtr& children) override;
    bool browseDirectoryAsync(IVRADlnaAsyncBrowsePtr& request) override;

    VectorOfIVRADlnaMediaObjectPtr children;
    // The two browse forms report this differently: the synchronous one returns false, while the
    // asynchronous one starts normally and shows the failure later through `isError`.
    bool failBrowse = false;
    class Stack* stack = nullptr;

private:
    std::string m_name;
    Kind m_kind;
};

// One browse: filled in by the event thread, read by the UI thread after its message.
class Browse : public IVRADlnaAsyncBrowse {
public:
    bool isError() override {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_error;
    }
    void takeResults(VectorOfIVRADlnaMediaObjectPtr& children) override {
        std::lock_guard<std::mutex> hold(m_lock);
        // The swap hands the results over without copying, and the clear drops whatever the
        // caller's vector held before. A second call therefore yields an empty vector.
        children.swap(m_results);
        m_results.clear();
    }
    // True only for the first cancel of a browse that has not finished. The flag is set in either
    // case, and it does not hold back a queued answer: `finish` still stores its results.
    bool cancel() override { return !m_cancelled.exchange(true) && !done(); }
    void finish(const VectorOfIVRADlnaMediaObjectPtr& results, bool error) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_results = results;
        m_error = error;
        m_done = true;
    }
    bool done() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_done;
    }
    std::atomic<bool> m_cancelled{false};

private:
    std::mutex m_lock;
    VectorOfIVRADlnaMediaObjectPtr m_results;
    bool m_error = false;
    bool m_done = false;
};

class Server : public IVRADlnaDevice {
public:
    explicit Server(const std::string& name) : m_name(name) {}
    UString getName() override { return UString(m_name.c_str()); }
    // Read by the stack and by browses without a common lock, hence the atomic flag.
    bool isRemoved() override { return m_removed; }
    bool browseRootDirectorySync(VectorOfIVRADlnaMediaObjectPtr& out) override {
        if (m_removed) return false;
        out = root;
        return true;
    }
    bool browseRootDirectoryAsync(IVRADlnaAsyncBrowsePtr& request) override;

    VectorOfIVRADlnaMediaObjectPtr root;
    std::atomic<bool> m_removed{false};
    class Stack* stack = nullptr;

private:
    std::string m_name;
};

// Answers queued browses on its own thread; done() is told to the test through the callback.
class Stack : public AnyDlnaStack {
public:
    // The thread starts inside the constructor, so everything `run` touches must already exist by
    // then.
    Stack() : m_thread([this] { run(); }) {}
    ~Stack() override {
        {
            // `m_stop` changes under the lock so that the thread cannot test its condition, miss
            // the change and then sleep through the notification.
            std::lock_guard<std::mutex> hold(m_lock);
            m_stop = true;
        }
        m_changed.notify_all();
        // A std::thread destroyed while still joinable terminates the program, and the members
        // `run` uses must outlive it.
        m_thread.join();
    }
    bool getMediaPlaybackUrl(const IVRADlnaMediaObjectPtr&, UString&, UString&, int) override { return false; }
    UString getDlnaUserAgent() override { return UString("stand-in"); }
    bool getFileDetails(const IVRADlnaMediaObjectPtr&, MediaFileDetails&) override { return false; }
    bool getDuration(const IVRADlnaMediaObjectPtr&, unsigned*) override { return false; }
    bool downloadImage(const IVRADlnaMediaObjectPtr&, unsigned, unsigned, char**, unsigned*) override { return false; }
    bool downloadDmrImage(const IVRADlnaDmrSessionPtr&, unsigned, unsigned, char**, unsigned*) override { return false; }
    // Removed servers stay in `m_servers` and are filtered out here, so pointers to them that a
    // test holds stay usable.
    void getMediaServers(std::vector<IVRADlnaDevicePtr>& servers) override {
        std::lock_guard<std::mutex> hold(m_lock);
        servers.clear();
        for (const IVRADlnaDevicePtr& s : m_servers)
            if (!static_cast<Server*>(s.get())->isRemoved()) servers.push_back(s);
    }

    IVRADlnaDevicePtr addServer(Server* server) {
        server->stack = this;
        IVRADlnaDevicePtr p(server);
        std::lock_guard<std::mutex> hold(m_lock);
        m_servers.push_back(p);
        return p;
    }
    void removeServer(const IVRADlnaDevicePtr& server) { static_cast<Server*>(server.get())->m_removed = true; }

    // Queues the answer of a browse for the event thread.
    void answer(const IVRADlnaAsyncBrowsePtr& request, const VectorOfIVRADlnaMediaObjectPtr& results, bool error) {
        std::lock_guard<std::mutex> hold(m_lock);
        // Keeps the newest request only, for `lastRequest`; an earlier one is replaced.
        m_last = request;
        // Captured by value, because the caller's references may be gone when the thread runs the
        // job.
        m_work.push_back([request, results, error] { static_cast<Browse*>(request.get())->finish(results, error); });
        m_changed.notify_all();
    }
    int browsesStarted() const { return m_started; }
    IVRADlnaAsyncBrowsePtr lastRequest() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_last;
    }
    std::atomic<int> m_started{0};

private:
    void run() {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            // The predicate is checked before sleeping, so work queued before the thread got here
            // is not missed, and a spurious wake-up goes back to waiting.
            m_changed.wait(hold, [this] { return m_stop || !m_work.empty(); });
            // Stop is tested before the queue: answers still waiting at shutdown are dropped, and
            // their browses never become done.
            if (m_stop) return;
            {
                std::function<void()> job = m_work.front();
                m_work.pop_front();
                // The job runs unlocked so that other threads can queue browses or list servers
                // meanwhile. The inner block also destroys the job, with its captured pointers,
                // before the lock is taken again.
                hold.unlock();
                job();
            }
            hold.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_work;
    std::vector<IVRADlnaDevicePtr> m_servers;
    IVRADlnaAsyncBrowsePtr m_last;
    bool m_stop = false;
    // Declared last, since members are initialised in declaration order: the lock, condition,
    // queue and stop flag are ready before the thread starts.
    std::thread m_thread;
};

// Defined after `Stack`, like the asynchronous browses below that need its full definition; inline
// lets several test sources include the header.
inline bool Object::browseDirectorySync(VectorOfIVRADlnaMediaObjectPtr& out) {
    if (failBrowse) return false;
    out = children;
    return true;
}

inline bool Object::browseDirectoryAsync(IVRADlnaAsyncBrowsePtr& request) {
    if (stack == nullptr) return false;
    Browse* browse = new Browse;
    request = IVRADlnaAsyncBrowsePtr(browse);
    // Counted before queuing, so the count already includes this browse when its answer arrives.
    ++stack->m_started;
    stack->answer(request, children, failBrowse);
    return true;
}

inline bool Server::browseRootDirectoryAsync(IVRADlnaAsyncBrowsePtr& request) {
    // Removal is checked only at the start: a server removed after this point still has its queued
    // answer delivered, without an error.
    if (stack == nullptr || m_removed) return false;
    Browse* browse = new Browse;
    request = IVRADlnaAsyncBrowsePtr(browse);
    ++stack->m_started;
    stack->answer(request, root, false);
    return true;
}

// Without a stack the object can be browsed synchronously only; its asynchronous browse returns
// false.
inline IVRADlnaMediaObjectPtr object(const std::string& name, Kind kind, Stack* stack = nullptr) {
    Object* o = new Object(name, kind);
    o->stack = stack;
    return IVRADlnaMediaObjectPtr(o);
}

}  // namespace standindlna

#endif
