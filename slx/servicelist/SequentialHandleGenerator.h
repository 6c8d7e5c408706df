// SequentialHandleGenerator: hands out handles of a range round and round: each call starts one
// past the last handle it issued (wrapping to the first after the last) and gives the first one
// the tracker reports free. It remembers what it issued whether or not the caller used it, so a
// freed handle is not reused until the generator comes round to it again.
#ifndef SLX_SEQUENTIALHANDLEGENERATOR_H
#define SLX_SEQUENTIALHANDLEGENERATOR_H

class AnyHandleUsageTracker;

class SequentialHandleGenerator {
public:
    // The first handle issued is first.
    SequentialHandleGenerator(int first, int last);

    // The next free handle, or -1 when every handle of the range is in use.
    int generateHandle(const AnyHandleUsageTracker& tracker);

private:
    int following(int handle) const { return handle >= m_last ? m_first : handle + 1; }

    int m_first;
    int m_last;
    int m_lastIssued;
};

#endif
