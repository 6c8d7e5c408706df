// Diagnostic questions of the middleware, the profile accessors and the update code: the
// receiver's MAC address text, the free memory, whether the box is in the diagnostics test mode
// and whether some buses and keys are healthy. Most answers are fixed in this product.
#ifndef PORTING_SYSTEM_ZAZ_DIAGNOSTIC_H
#define PORTING_SYSTEM_ZAZ_DIAGNOSTIC_H

// Prints the memory report: the chip platform's heaps (none on a PC) and the user-space figures
// of "/proc/meminfo".
void mem_monitor(void);
// The free memory in kB from "/proc/meminfo"; -1 when the command cannot be started.
int ZAZ_DiagnosticGetFreeMemInfo(void);
// The text of "/sys/class/net/eth0/address" cut to 17 characters, in a static buffer; null when
// the file cannot be opened.
const char* ZAZ_DiagnosticGetMacAddress(void);
// Produces no value: 0, clearing the output first for a size above 64.
int ZAZ_DiagnosticGetEncryptedMacAddress(const char* input, char* output, int size);

// Always 0.
int ZAZ_DiagnosticIsInTestMode(void);
int ZAZ_DiagnosticStartPids(void);
int ZAZ_DiagnosticStopPids(void);
int ZAZ_DiagnosticIsEdidAvailable(void);
int ZAZ_DiagnosticIsHdcpAvailable(void);
int ZAZ_DiagnosticIsDDRSettingsAvailable(void);
int ZAZ_DiagnosticEnableUSBLogging(void);
int ZAZ_EraseFlashNvramPartition(void);
int ZAZ_BurnBootloaderToFlash(void);
int ZAZ_LockLoaderOnSPI(void);

// Always 1.
int ZAZ_DiagnosticIsTunerI2CHealty(void);
int ZAZ_DiagnosticIsHdmiI2CHealty(void);
int ZAZ_DiagnosticIsIFI2CHealty(void);
int ZAZ_DiagnosticTestNetwork(void);

// Does nothing.
void ZAZ_DiagnosticSetMacAddress(const char* address);

#endif
