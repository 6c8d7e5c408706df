// The receiver's parental PIN as the parental control natives check it: the menu application
// installs its checker at the browser's start (null: every PIN is wrong). Pages never change the
// PIN; unlocking and verifying compare with it, and three wrong PINs in a minute lock the entry
// until that minute has passed.
#ifndef OOIF_OOIFPARENTAL_H
#define OOIF_OOIFPARENTAL_H

#include <cstdint>

class AnyOoifParentalPin {
public:
    virtual ~AnyOoifParentalPin() {}
    // Whether pin is the receiver's parental PIN (any thread).
    virtual bool isParentalPin(const char* pin) = 0;
};

namespace ooif {
void setParentalPin(AnyOoifParentalPin* pin);
// For the tests: the clock of the wrong-PIN minute, in ms (a steady clock by default).
void setParentalClockForTest(uint64_t (*clock)());
enum { PIN_CORRECT = 0, PIN_WRONG = 1, PIN_LOCKED = 2 };
enum { PIN_TRIES = 3, PIN_LOCK_MS = 60000 };
}  // namespace ooif

#endif
