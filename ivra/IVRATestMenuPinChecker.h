// IVRATestMenuPinChecker: accepts the hidden test menu's access code digit by digit, as the
// viewer types it on the remote control. A wrong digit is not noticed until as many digits as the
// code has were typed; the digit after that starts a new entry and is itself dropped.
#ifndef IVRA_IVRATESTMENUPINCHECKER_H
#define IVRA_IVRATESTMENUPINCHECKER_H

class IVRATestMenuPinChecker {
public:
    // The code to accept; its number of decimal digits is counted here (none for 0, which no
    // entry can then match).
    explicit IVRATestMenuPinChecker(unsigned pin);

    // Adds one typed digit: true when the digits typed now form the code. A digit of 10 or more,
    // or one typed after the entry is full, clears the entry and is not kept (false).
    bool nextDigit(unsigned digit);
    // Forgets the digits typed.
    void reset();
    unsigned pin() const { return m_pin; }

private:
    unsigned m_pin;
    unsigned m_pinDigits;
    unsigned m_entered;
    unsigned m_enteredDigits;
};

#endif
