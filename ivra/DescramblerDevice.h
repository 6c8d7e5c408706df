// DescramblerDevice: the descrambler device of the chip, prepared once per process with a
// two-word configuration {value, 6}. Once preparation has succeeded, later requests succeed at
// once without asking the porting layer again; after a failure the next request tries again.
#ifndef IVRA_DESCRAMBLERDEVICE_H
#define IVRA_DESCRAMBLERDEVICE_H

#include <cstdint>
#include <mutex>

class DescramblerDevice {
public:
    // The porting layer's preparation: true on success.
    typedef bool (*InitFunction)(const uint32_t configuration[2]);

    // prepare: null while the media porting layer has no descrambler.
    explicit DescramblerDevice(InitFunction prepare) : m_prepare(prepare), m_prepared(false) {}

    bool initialise(int value);

private:
    InitFunction m_prepare;
    std::mutex m_lock;  // guards m_prepared across callers
    bool m_prepared;
};

#endif
