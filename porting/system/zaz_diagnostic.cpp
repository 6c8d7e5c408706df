#include "porting/system/zaz_diagnostic.h"

#include "porting/system/zaz_system_command.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Prints what a command writes, line by line.
void printCommandOutput(const char* command) {
    pid_t pid = 0;
    FILE* output = zaz_popen_command(command, "r", &pid);
    if (output == nullptr) return;
    char line[256];
    while (fgets(line, sizeof line, output) != nullptr) ZIDAD_DebugPrintf("%s", line);
    zaz_pclose_command(output, pid);
}

}  // namespace

void mem_monitor(void) {
    ZIDAD_DebugPrintf("\n************************************\n");
    ZIDAD_DebugPrintf(">> Reserved Memory(Driver, Kernel, etc.):\n");
    // The PC's chip platform keeps no heaps of its own: there is no heap to report.
    ZIDAD_DebugPrintf("\n>> UserSpace Memory:\n");
    printCommandOutput("cat /proc/meminfo | grep MemTotal");
    printCommandOutput("cat /proc/meminfo | grep MemFree");
    printCommandOutput("cat /proc/meminfo | grep -w Cached");
    ZIDAD_DebugPrintf("************************************\n");
}

int ZAZ_DiagnosticGetFreeMemInfo(void) {
    pid_t pid = 0;
    FILE* output = zaz_popen_command("cat /proc/meminfo | grep MemFree", "r", &pid);
    if (output == nullptr) {
        ZIDAD_DebugPrintf("Error! Failed zaz_popen_command...\n");
        return -1;
    }
    char line[256] = {};
    if (fgets(line, sizeof line, output) == nullptr) line[0] = '\0';
    zaz_pclose_command(output, pid);
    // "MemFree:   123456 kB": the number after the first word.
    const char* number = line + strcspn(line, " \t");
    return atoi(number);
}

const char* ZAZ_DiagnosticGetMacAddress(void) {
    static char address[30];
    FILE* file = fopen(quoltRootPath("/sys/class/net/eth0/address").c_str(), "r");
    if (file == nullptr) return nullptr;
    memset(address, 0, sizeof address);
    if (fgets(address, sizeof address, file) == nullptr) address[0] = '\0';
    fclose(file);
    address[17] = '\0';
    address[strcspn(address, "\r\n")] = '\0';
    return address;
}

int ZAZ_DiagnosticGetEncryptedMacAddress(const char* input, char* output, int size) {
    if (output != nullptr && size > 64) memset(output, 0, static_cast<size_t>(size));
    return 0;
}

int ZAZ_DiagnosticIsInTestMode(void) { return 0; }
int ZAZ_DiagnosticStartPids(void) { return 0; }
int ZAZ_DiagnosticStopPids(void) { return 0; }
int ZAZ_DiagnosticIsEdidAvailable(void) { return 0; }
int ZAZ_DiagnosticIsHdcpAvailable(void) { return 0; }
int ZAZ_DiagnosticIsDDRSettingsAvailable(void) { return 0; }
int ZAZ_DiagnosticEnableUSBLogging(void) { return 0; }
int ZAZ_EraseFlashNvramPartition(void) { return 0; }
int ZAZ_BurnBootloaderToFlash(void) { return 0; }
int ZAZ_LockLoaderOnSPI(void) { return 0; }

int ZAZ_DiagnosticIsTunerI2CHealty(void) { return 1; }
int ZAZ_DiagnosticIsHdmiI2CHealty(void) { return 1; }
int ZAZ_DiagnosticIsIFI2CHealty(void) { return 1; }
int ZAZ_DiagnosticTestNetwork(void) { return 1; }

void ZAZ_DiagnosticSetMacAddress(const char* address) {}
