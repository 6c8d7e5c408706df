// CoalescedJob: runs one job on a thread of its own whenever it is asked to. Requests made while
// the job waits or runs coalesce into one further run, so a burst of requests costs at most two
// runs. stop() ends the thread only after a run still requested has been made: the request stood
// for work the caller was told would be done (a scan's list to be stored, for one), and a stop
// that follows it at once must not lose it.
#ifndef UTILITIES_COALESCEDJOB_H
#define UTILITIES_COALESCEDJOB_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CoalescedJob {
public:
    CoalescedJob() = default;
    ~CoalescedJob() { stop(); }

    // Starts the thread that runs job on request; false when it already runs.
    bool start(std::function<void()> job);
    // Asks for one run of the job (one more when it is running now).
    void request();
    // Makes the run still requested, if any, then ends the thread and waits for it. Not to be
    // called from the job itself.
    void stop();
    // Whether a stop has been asked for (the thread may still be finishing a run).
    bool stopRequested();

private:
    CoalescedJob(const CoalescedJob&) = delete;
    CoalescedJob& operator=(const CoalescedJob&) = delete;

    void loop();

    std::function<void()> m_job;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_quit = false;
    std::thread m_thread;
};

#endif
