// AntennaConfiguration: the antenna settings of one tuner: the antenna supply voltage (the
// porting layer's ZAZ_Voltage, the setting the tuner traits compare and copy) and, for
// satellite use, an owned DiSEqC command sequence with the number its first operation gave.
#ifndef SLX_ANTENNACONFIGURATION_H
#define SLX_ANTENNACONFIGURATION_H

#include "slx/core/AnyZazDiseqcCommandSequence.h"

class AntennaConfiguration {
public:
    AntennaConfiguration() : m_voltage(0), m_sequence(nullptr), m_commandCount(0) {}
    ~AntennaConfiguration();

    unsigned voltage() const { return m_voltage; }
    void setVoltage(unsigned voltage) { m_voltage = voltage; }

    // Keeps sequence (deleting the one held before) and, when there is one, its command count.
    void setDiseqcCommandSequence(AnyZazDiseqcCommandSequence* sequence);
    AnyZazDiseqcCommandSequence* getDiseqcCommandSequence() const { return m_sequence; }
    int commandCount() const { return m_commandCount; }

private:
    AntennaConfiguration(const AntennaConfiguration&) = delete;
    AntennaConfiguration& operator=(const AntennaConfiguration&) = delete;

    unsigned m_voltage;
    AnyZazDiseqcCommandSequence* m_sequence;
    int m_commandCount;
};

#endif
