// The waits of the satellite front ends and of the driver kit beneath them. Every one goes through
// zaz_tuner_sleep, so that a test can shorten them all without changing the order of the steps.
#ifndef PORTING_TUNERS_ZAZ_TUNER_SLEEP_H
#define PORTING_TUNERS_ZAZ_TUNER_SLEEP_H

// Sleeps milliseconds (ZIDAD_Sleep), or calls the test's sleep in its place.
void zaz_tuner_sleep(unsigned milliseconds);
// Tests: the sleep to call instead (null: sleep for real again).
void zaz_tuner_set_sleep_for_test(void (*sleep)(unsigned milliseconds));

#endif
