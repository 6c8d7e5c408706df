// The two results of converting between UTC and local time across an announced offset change.
// TimeConversionAmbiguity: how a local time that occurs twice is meant (0 none, 1 its first
// occurrence, before the change; 2 the second, after it). TimeConversionStatus: 0 ordinary, 1 the
// local time does not exist (skipped when clocks go forward), 2 it occurs twice and no ambiguity
// was given.
#ifndef SLX_TIMECONVERSION_H
#define SLX_TIMECONVERSION_H

enum TimeConversionAmbiguity { AMBIGUITY_NONE = 0, AMBIGUITY_FIRST = 1, AMBIGUITY_SECOND = 2 };
enum TimeConversionStatus { CONVERSION_ORDINARY = 0, CONVERSION_NONEXISTENT = 1, CONVERSION_AMBIGUOUS = 2 };

// The country region id of the receiver (0: none chosen).
typedef unsigned Timezone;

#endif
