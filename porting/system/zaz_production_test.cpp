#include "porting/system/zaz_production_test.h"

#include "porting/system/zaz_serial.h"
#include "porting/system/zaz_system_command.h"
#include "porting/system/zaz_xmodem.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool canOpen(const char* boxPath) {
    FILE* file = fopen(quoltRootPath(boxPath).c_str(), "rb");
    if (file == nullptr) return false;
    fclose(file);
    return true;
}

// Reads up to size bytes from the file's start; the count read, or -1.
long readBack(const char* boxPath, unsigned char* buffer, uint32_t size) {
    int fd = open(quoltRootPath(boxPath).c_str(), O_RDONLY);
    if (fd < 0) return -1;
    uint32_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, buffer + done, size - done);
        if (n <= 0) break;
        done += static_cast<uint32_t>(n);
    }
    close(fd);
    return done;
}

// Back from a transfer: debug output and the console (which the transfer kept off the line).
void resumeConsole() {
    ZIDAD_DebugEnable();
    ZIDAD_DebugStartConsole();
}

int report(bool ok) {
    fputs(ok ? "\n***OK***" : "\n***NOK***", stdout);
    fflush(stdout);
    ZIDAD_Sleep(1000);
    return ok ? 1 : 0;
}

bool storeAndCheck(const char* boxPath, const unsigned char* data, uint32_t length) {
    if (!zaz_write_secret_file(boxPath, data, length)) return false;
    std::vector<unsigned char> check(length);
    return readBack(boxPath, check.data(), length) == static_cast<long>(length) &&
           memcmp(check.data(), data, length) == 0;
}

int loadByXModem(const char* boxPath, uint32_t capacity) {
    std::vector<unsigned char> buffer(capacity);
    uint32_t received = 0;
    int transferred = X_Modem_Read(buffer.data(), capacity, &received);
    resumeConsole();
    return report(transferred == 1 && storeAndCheck(boxPath, buffer.data(), received));
}

}  // namespace

bool zaz_write_secret_file(const char* boxPath, const unsigned char* data, uint32_t length) {
    if (data == nullptr && length > 0) return false;
    std::string path = quoltRootPath(boxPath);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A file left by an older version may be readable by others: owner-only from now on.
    bool ok = fchmod(fd, 0600) == 0;
    uint32_t done = 0;
    while (ok && done < length) {
        ssize_t n = write(fd, data + done, length - done);
        if (n <= 0) ok = false;
        else done += static_cast<uint32_t>(n);
    }
    if (fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    return ok;
}

int ZAZ_CIPlusLoadCredentials(void) { return loadByXModem(ZAZ_CIPLUS_CREDENTIALS_FILE, 6144); }

int ZAZ_LoadHDCPKey(void) { return loadByXModem(ZAZ_HDCP_KEYS_FILE, 5120); }

int ZAZ_LoadBarcode(void) { return loadByXModem(ZAZ_PRODUCT_INFO_FILE, 5120); }

int ZAZ_LoadProductInfo(uint32_t number, uint32_t size) {
    if (size == 0) return report(false);
    std::vector<unsigned char> record(size, 0);
    snprintf(reinterpret_cast<char*>(record.data()), size, "%u", number);
    return report(storeAndCheck(ZAZ_PRODUCT_INFO_FILE, record.data(), size));
}

int ZAZ_LoadHDCPKeysByUsingPairingProtocol(const unsigned char* data, uint32_t length) {
    return zaz_write_secret_file(ZAZ_HDCP_KEYS_FILE, data, length) ? 1 : 0;
}

int ZAZ_LoadBarcodeByUsingPairingProtocol(const unsigned char* data, uint32_t length) {
    if (data == nullptr || length == 0) return 0;
    return zaz_write_secret_file(ZAZ_PRODUCT_INFO_FILE, data, length) ? 1 : 0;
}

int ZAZ_TestRS232(void) {
    ZIDAD_DebugDisable();
    InitialiseUartParam(115200);
    const char* text = ZAZ_RS232_TEST_TEXT;
    uint32_t length = static_cast<uint32_t>(strlen(text));
    uint32_t count = 0;
    uartSendBytes(reinterpret_cast<const unsigned char*>(text), length, &count);
    unsigned char echo[sizeof ZAZ_RS232_TEST_TEXT] = {};
    uint32_t received = 0;
    uartReceiveBytes(echo, length, &received, 1000);
    int pass = count == length && received == length && memcmp(echo, text, length) == 0 ? 1 : 0;
    ZIDAD_Sleep(100);
    resumeConsole();
    return pass;
}

int ZAZ_TestRAM(void) {
    for (size_t size = 512; size <= 10240; size += 512) {
        unsigned char* first = new (std::nothrow) unsigned char[size];
        unsigned char* second = new (std::nothrow) unsigned char[size];
        if (first == nullptr || second == nullptr) {
            delete[] first;
            delete[] second;
            return 1;
        }
        memset(first, 0xAA, size);
        memcpy(second, first, size);
        bool same = memcmp(first, second, size) == 0;
        delete[] first;
        delete[] second;
        if (!same) return 0;
    }
    return 1;
}

int ZAZ_TestEthernet(void) {
    FILE* file = fopen(quoltRootPath("/sys/class/net/eth0/carrier").c_str(), "r");
    if (file == nullptr) return 0;
    long value = 0;
    long last = 0;
    while (fscanf(file, "%ld", &value) == 1) last = value;
    fclose(file);
    return last == 1 ? 1 : 0;
}

int ZAZ_TestNetwork(char* text) {
    int carrier = ZAZ_TestEthernet();
    if (carrier != 1) return carrier;
    char address[32] = {};
    zaz_system_command_get_ip("eth0", address);
    std::string path = quoltRootPath(ZAZ_BOX_IP_FILE);
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    bool written = fwrite(address, 1, 20, file) == 20;
    if (fclose(file) != 0) written = false;
    if (!written) return 0;
    memset(address, 0, sizeof address);
    file = fopen(path.c_str(), "rb");
    if (file != nullptr) {
        size_t n = fread(address, 1, 20, file);
        (void)n;
        fclose(file);
    }
    if (text != nullptr) {
        strncpy(text, address, 19);
        text[19] = '\0';
    }
    return 1;
}

int ZAZ_TestMACAddress(char* text, int secondInterface) {
    const char* boxPath = secondInterface != 0 ? "/sys/class/net/eth1/address" : "/sys/class/net/eth0/address";
    FILE* file = fopen(quoltRootPath(boxPath).c_str(), "r");
    if (file == nullptr) return 0;
    char word[32];
    while (fscanf(file, "%31s", word) == 1) {
        if (text != nullptr) snprintf(text, 32, "%s", word);
    }
    fclose(file);
    return 1;
}

int ZAZ_TestHDCPKey(void) { return canOpen(ZAZ_HDCP_KEYS_FILE) ? 1 : 0; }

int ZAZ_CIPlusTestCredentials(void) { return canOpen(ZAZ_CIPLUS_CREDENTIALS_FILE) ? 1 : 0; }

int ZAZ_TestProductInfo(void) { return canOpen(ZAZ_PRODUCT_INFO_FILE) ? 1 : 0; }

int ZAZ_DiagnosticIsCIPlusCreditAvailable(void) { return canOpen(ZAZ_PRODUCTION_CREDENTIALS_FILE) ? 1 : 0; }

int ZAZ_GetProductInfo(unsigned char* buffer, uint32_t size) {
    if (buffer == nullptr || !canOpen(ZAZ_PRODUCT_INFO_FILE)) return 0;
    return readBack(ZAZ_PRODUCT_INFO_FILE, buffer, size) >= 0 ? 1 : 0;
}

namespace {

// The telnet service from the first line of "ps -ef | grep utelnetd": running when column 33
// holds "utelnetd -d"; its process number is the number at column 1.
bool telnetRunning(long* pid) {
    FILE* output = zaz_popen_command_func_1("ps -ef | grep utelnetd", "r");
    if (output == nullptr) return false;
    char line[256] = {};
    bool gotLine = fgets(line, sizeof line, output) != nullptr;
    zaz_pclose_command_func_1(output);
    if (!gotLine || strlen(line) < 33 + 11) return false;
    if (strncmp(line + 33, "utelnetd -d", 11) != 0) return false;
    if (pid != nullptr) *pid = strtol(line + 1, nullptr, 10);
    return true;
}

}  // namespace

void ZAZ_DiagnosticEnableTelnet(void* enable) {
    long pid = 0;
    bool running = telnetRunning(&pid);
    ZIDAD_DebugPrintf("Telnet enabled? %s\n", running ? "YES" : "NO");
    if (enable != nullptr && !running) {
        const char* argv[] = {zaz_tool("/usr/sbin/utelnetd"), "-d", nullptr};
        zaz_run_tool(argv);
        ZIDAD_DebugOut("Telnet enabled.", 0);
    } else if (enable == nullptr && running && pid > 0) {
        // Run as a program, never as the shell's own kill: on a PC the stand-in answers for it.
        char number[24];
        snprintf(number, sizeof number, "%ld", pid);
        const char* argv[] = {zaz_tool("/bin/kill"), number, nullptr};
        zaz_run_tool(argv);
        ZIDAD_DebugOut("Telnet disabled.", 0);
    }
}

int ZAZ_DiagnosticIsTelnetEnabled(void) {
    bool running = telnetRunning(nullptr);
    ZIDAD_DebugPrintf("Telnet enabled? %s\n", running ? "YES" : "NO");
    return running ? 1 : 0;
}
