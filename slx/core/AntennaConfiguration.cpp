/*
 * Owns one command sequence and frees it on replacement or destruction.
 */
#include "slx/core/AntennaConfiguration.h"

AntennaConfiguration::~AntennaConfiguration() {
    delete m_sequence;
    m_sequence = nullptr;
    m_commandCount = 0;
}

void AntennaConfiguration::setDiseqcCommandSequence(AnyZazDiseqcCommandSequence* sequence) {
    // Setting the held sequence again must not delete it.
    if (sequence != m_sequence) delete m_sequence;
    m_sequence = sequence;
    if (sequence != nullptr) m_commandCount = sequence->commandCount();
}
