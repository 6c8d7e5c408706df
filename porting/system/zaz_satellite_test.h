// The satellite front-end test set of the production tests: tuning a test transponder through a
// universal LNB behind a DiSEqC 1.0 committed switch, the signal check with an optional retune,
// starting and stopping the test picture and sound, and the LNB voltage, 22 kHz tone, active
// antenna and LNB overload switches. The tuner, STC, video and audio handles are kept between
// calls; everything runs on the caller's thread.
#ifndef PORTING_SYSTEM_ZAZ_SATELLITE_TEST_H
#define PORTING_SYSTEM_ZAZ_SATELLITE_TEST_H

#include <cstdint>

// The committed-switch data byte for a port 1 to 4, the polarisation and the band.
uint8_t zaz_satellite_switch_byte(uint32_t frequencyKHz, int vertical, uint32_t port);

// With retune set: tunes the open test tuner as given (the record of a retune). Otherwise opens
// tuner 0 with the LNB supply (13 V vertical, 18 V horizontal) and the switch command, and tunes
// the transponder. True when locked.
bool tuneSatelliteTestChannel(uint32_t frequencyKHz, uint32_t intermediateFrequencyKHz, uint32_t constellation,
                              uint32_t symbolRateKsps, int vertical, uint32_t port, int dvbS2, int retune);
// Opens tuner 0 for the LNB overload test (13 V, switch byte 0xF3) and keeps the handle.
void createTunerHandleFroLNBOverloadTest(uint32_t unused, uint32_t intermediateFrequencyKHz,
                                         uint32_t constellation, uint32_t symbolRateKsps);
// Opens the STC, video and audio decoders once each.
void initiateForTuning(void);
void retuningRequired(void);
// Retunes when asked to before; then 1 when the test tuner is locked.
int ZAZ_GetSignalQuality(uint32_t frequencyKHz, uint32_t intermediateFrequencyKHz, uint32_t constellation,
                         uint32_t symbolRateKsps, int vertical, uint32_t port, int dvbS2, int retune);
// Stops picture and sound and closes the test tuner.
void clearPreviousHandles(void);
// Starts the PIDs on the open handles; 0 without handles.
int signalGotShowVideo(uint32_t videoPid, uint32_t audioPid, uint32_t pcrPid);
// Tunes the fixed test transponder (12100000 kHz vertical, port 1) and starts the PIDs; 0.
int ZAZ_StartVideoAndAudioPids(uint32_t unused, uint32_t videoPid, uint32_t audioPid);
// Stops and closes video, audio and the test tuner; 1.
int ZAZ_StopVideoAndAudioPids(void);
// Sets the LNB voltage (1 does nothing) and switches the LNB supply with it; 1.
int ZAZ_SetLNBPolarization(int volts);
int ZAZ_SetActiveAntennaVoltage(uint32_t volts);
// The tone of the configured satellite front end; 1 for the two satellite configurations.
int ZAZ_Set22kHz(int on);
// The tuner layer's LNB overload query on the test tuner; 0 without one.
int checkTunerLNBOverload(uint32_t unused, int* status, uint32_t word1, uint32_t word2);

// Closes everything and forgets the handles (tests).
void zaz_satellite_test_reset(void);

#endif
