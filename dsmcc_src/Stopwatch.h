// dsmcc::Stopwatch: milliseconds since a start, on the step clock (utilities/StepClock.h), so
// that module ages and request time-outs follow a test's stopped clock. Wrap-around safe.
#ifndef DSMCC_SRC_STOPWATCH_H
#define DSMCC_SRC_STOPWATCH_H

#include "utilities/StepClock.h"

namespace dsmcc {

class Stopwatch {
public:
    Stopwatch() : m_start(StepClock::instance().now()) {}
    void restart() { m_start = StepClock::instance().now(); }
    unsigned elapsed() const { return ZIDAD_TimeSubtract(StepClock::instance().now(), m_start); }

private:
    ZIDAD_Time_t m_start;
};

}  // namespace dsmcc

#endif
