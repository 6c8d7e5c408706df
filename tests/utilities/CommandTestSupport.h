// Commands that record what happens to them, for the command thread tests.
#ifndef TESTS_UTILITIES_COMMANDTESTSUPPORT_H
#define TESTS_UTILITIES_COMMANDTESTSUPPORT_H

#include "utilities/AnyCommand.h"

#include "ThreadTestSupport.h"

#include <pthread.h>
#include <string>

namespace testsupport {

// Logs "run X" when executed (with the thread's name kept in lastThreadName) and "del X" when
// deleted; waits at a gate inside execute() when given one.
class LoggedCommand : public AnyCommand {
public:
    LoggedCommand(EventLog& log, const std::string& tag, bool highPriority = false, Gate* gate = nullptr)
        : m_log(log), m_tag(tag), m_highPriority(highPriority), m_gate(gate) {}
    ~LoggedCommand() override { m_log.add("del " + m_tag); }
    void execute() override {
        char name[16] = {0};
        pthread_getname_np(pthread_self(), name, sizeof name);
        lastThreadName = name;
        lastThread = pthread_self();
        m_log.add("run " + m_tag);
        if (m_gate != nullptr) m_gate->wait();
    }
    void breakExecution() override { m_log.add("break " + m_tag); }
    bool isHighPriority() const override { return m_highPriority; }

    static std::string lastThreadName;
    static pthread_t lastThread;

private:
    EventLog& m_log;
    std::string m_tag;
    bool m_highPriority;
    Gate* m_gate;
};

// True when the log holds event.
inline bool logged(EventLog& log, const std::string& event) {
    for (const std::string& e : log.events()) {
        if (e == event) return true;
    }
    return false;
}

}  // namespace testsupport

#endif
