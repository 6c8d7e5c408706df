// GuidanceHandler: what the MHEG host waits on while the viewer answers a guidance prompt.
// guidanceAccepted stores the answer and releases the waiter. A host that waits with a time-out
// makes its handler on the heap and hands it over with release() when it stops waiting, saying
// how many answers to expect (one per listener that took the prompt): the first answer counts,
// and the handler is deleted once every expected answer has come, by release() or by the last
// late answer, which is dropped.
#ifndef IVRA_PUBLISHERS_GUIDANCEHANDLER_H
#define IVRA_PUBLISHERS_GUIDANCEHANDLER_H

#include "utilities/ZidadSemaphore.h"

#include <mutex>

class GuidanceHandler {
public:
    GuidanceHandler() : m_accepted(false) {}
    virtual ~GuidanceHandler() {}
    // Creates the semaphore; false when it cannot be made.
    bool initialise() { return m_semaphore.initialise(0); }
    // Stores the answer and signals the waiter; nothing without a semaphore. After release()
    // of an unanswered handler the answer is dropped and the handler deleted.
    virtual void guidanceAccepted(bool accepted);
    // Waits for the answer without a time-out and returns it.
    bool waitForResponse();
    // Waits at most timeoutMs; answered tells whether the answer came (false: not accepted).
    bool waitForResponse(unsigned timeoutMs, bool& answered);
    // The waiter's end with a heap handler (see above).
    void release(int expectedAnswers = 1);
    // Ends a timed wait at once as if unanswered (not accepted), e.g. when the prompt's asker
    // stops; nothing once answered or released. The listeners' answers still count as expected.
    void cancelWait();

private:
    ZidadSemaphore m_semaphore;
    bool m_accepted;
    std::mutex m_lock;  // guards the two flags below and m_accepted for the timed wait
    bool m_answered = false;
    bool m_released = false;
    int m_answers = 0;
    int m_expected = 1;
};

#endif
