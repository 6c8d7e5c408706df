#include "ivra/IVRATestMenuPinChecker.h"

IVRATestMenuPinChecker::IVRATestMenuPinChecker(unsigned pin) : m_pin(pin), m_pinDigits(0), m_entered(0), m_enteredDigits(0) {
    for (unsigned rest = pin; rest != 0; rest /= 10) ++m_pinDigits;
}

bool IVRATestMenuPinChecker::nextDigit(unsigned digit) {
    if (m_enteredDigits >= m_pinDigits || digit >= 10) {
        reset();
        return false;
    }
    m_entered = m_entered * 10 + digit;
    ++m_enteredDigits;
    return m_entered == m_pin;
}

void IVRATestMenuPinChecker::reset() {
    m_entered = 0;
    m_enteredDigits = 0;
}
