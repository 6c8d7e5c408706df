// Timebase: one of the chip's timebases, the clock the displays and audio outputs run on: locked
// to the PCR of a PID channel, or free running. Its settings are kept as given (the simulated
// chip runs every timebase at the host's rate).
#ifndef PLATFORM_CHIP_TIMEBASE_H
#define PLATFORM_CHIP_TIMEBASE_H

#include <mutex>

class PidChannel;

class Timebase {
public:
    enum SourceType { SOURCE_FREE_RUN = 0, SOURCE_PCR = 1 };

    struct Settings {
        int sourceType;          // SourceType
        PidChannel* pidChannel;  // PCR source
    };

    explicit Timebase(unsigned index);

    unsigned index() const { return m_index; }
    void getSettings(Settings* settings) const;
    // CHIP_ERROR_BAD_ARGUMENT for a PCR source without a PID channel.
    int setSettings(const Settings& settings);
    void reset();

private:
    Timebase(const Timebase&) = delete;
    Timebase& operator=(const Timebase&) = delete;

    const unsigned m_index;
    mutable std::mutex m_mutex;  // guards the field below
    Settings m_settings;
};

#endif
