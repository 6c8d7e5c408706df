// QuietOutput: standard output sent to /dev/null for the object's lifetime and given back as it was
// (flushed on both sides), e.g. to keep replies off a line while a raw transfer uses it.
#ifndef UTILITIES_OS_QUIETOUTPUT_H
#define UTILITIES_OS_QUIETOUTPUT_H

class QuietOutput {
public:
    QuietOutput();
    ~QuietOutput();
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int m_saved = -1;
};

#endif
