// The handlers of the test console commands beyond the service and guide commands: audio, video
// and decoders, the clock, standby, watchdog and key repeat, the factory reset, removable
// devices, images, MHEG and software updates (TestToolDeviceCommands.cpp), and picture in
// picture, reminders, subtitle sources and the ten-second time trace
// (TestToolServiceCommands.cpp). Each takes the console's argument (null, a number or a word).
#ifndef DIAGNOSTICS_TESTTOOLCOMMANDHANDLERS_H
#define DIAGNOSTICS_TESTTOOLCOMMANDHANDLERS_H

class AudioIF;

// The audio interface "MPEG2AUDPID", "AC3AUDPID" and "AACAUDPID" start; null clears it.
void setTesttoolAudioIF(AudioIF* audio);

namespace testtool {

void aspect(void* argument);
void doNothing(void* argument);
void audioOff(void* argument);
void audioOn(void* argument);
void mpeg2AudioPid(void* argument);
void ac3AudioPid(void* argument);
void aacAudioPid(void* argument);
void channel(void* argument);
void conversion(void* argument);
void factory(void* argument);
void pcrPid(void* argument);
void repeatOff(void* argument);
void repeatOn(void* argument);
void rtcSet(void* argument);
void rtcTest(void* argument);
void videoOff(void* argument);
void videoOn(void* argument);
void mpeg2VideoPid(void* argument);
void h264VideoPid(void* argument);
void watchdog(void* argument);
void wss(void* argument);
void teletextOn(void* argument);
void teletextOff(void* argument);
void updateSearch(void* argument);
void updateStop(void* argument);
void mheg(void* argument);
void updateResources(void* argument);
void imageShow(void* argument);
void imageHide(void* argument);
void removableConnect(void* argument);
void removableDisconnect(void* argument);
void networkChangeTimes(void* argument);
void webUpdateVerify(void* argument);
void webUpdateFlash(void* argument);
void webUpdateStop(void* argument);
void usbSoftwareUpdate(void* argument);

void pip(void* argument);
void selectPipService(void* argument);
void reminderSet(void* argument);
void dumpReminderInfo(void* argument);
void removeReminders(void* argument);
void showSubtitleSource(void* argument);
void setSubtitleSource(void* argument);
void tenSecTrace(void* argument);
// Stops the ten-second trace when it runs (the end of the run, tests).
void stopTenSecTrace();

// The WSS aspect ratio code "WSS" gives for n (0 to 7) and its line; false out of range.
bool wssCode(int n, unsigned& code, const char*& line);

}  // namespace testtool

#endif
