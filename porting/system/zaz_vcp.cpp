/*
 * Binds a table of console commands to handlers that query or set the hardware through the porting
 * layer and send their results as text replies. Opening the command set registers the table once;
 * after that the console calls the handlers, each of which casts its argument to the type that
 * belongs to the command's kind number. The handlers share a device counter, a secure flag, hooks
 * copied under a lock, and the buffer and mutex of the key upload. Both uploads compare a CRC-32
 * before anything is stored, and the key upload reads standard input directly while its bytes
 * arrive.
 */
#include "porting/system/zaz_vcp.h"

#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_osd.h"
#include "porting/media/zaz_scart.h"
#include "porting/system/zaz_cfe_env.h"
#include "porting/system/zaz_diagnostic.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_flashburner.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_power.h"
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_production_test.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/QuietOutput.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

// These are macros because __LINE__ has to expand where they are used; inside a function it would
// give the same line for every caller.
#define VCP_INFO(function) ZIDAD_DebugPrintf("ZAZ PRODUCTION PROTOCL INFO: %d: %s() ", __LINE__, function)
#define VCP_ERROR(function) ZIDAD_DebugPrintf("ZAZ PRODUCTION PROTOCL ERROR: %d: %s() ", __LINE__, function)

namespace {

// Atomic, so that the device callback can change the count while a command reads it.
std::atomic<int> g_removableDevices{0};
// Set by a successful "secure 0" and reported by "secure 1". It lives in memory only, so it starts
// as false in each run.
std::atomic<bool> g_secure{false};
std::mutex g_hooksLock;
ZAZ_VcpHooks g_hooks = {};

// Handing out a copy lets callers run a hook after the lock is released, so a hook may itself set
// new hooks without a deadlock.
ZAZ_VcpHooks hooks() {
    std::lock_guard<std::mutex> hold(g_hooksLock);
    return g_hooks;
}

// The HDCP key upload.
unsigned char read_buffer[VCP_READ_BUFFER_SIZE];
uint32_t hdcp_keys_data_length = 0;
unsigned char hdcp_keys_data_is_loading = 0;
ZIDAD_Mutex hdcp_keys_data_loading_mutex = nullptr;

// A whole line that already holds its "#*" prefix.
void sendLine(const char* line) {
    fputs(line, stdout);
    // Standard output may be buffered; without the flush the station could wait for a reply that
    // is still held in the process.
    fflush(stdout);
}

// The format must be a fixed text with exactly one %s. A result longer than 127 characters is cut.
void replyf(const char* format, const char* value) {
    char text[128];
    snprintf(text, sizeof text, format, value);
    sendReplyMessage(text);
}

void showNumber(int number) {
    // The data points at the parameter itself, so it is valid only until this function returns.
    ZAZ_FrontPanelData data{ZAZ_FP_NUMBER, &number};
    ZAZ_FrontPanelDisplay(&data);
}

void showText(const char* text) {
    ZAZ_FrontPanelData data{ZAZ_FP_TEXT, text};
    ZAZ_FrontPanelDisplay(&data);
}

int softwareVersion() {
    ZAZ_VcpHooks current = hooks();
    return current.softwareVersion != nullptr ? current.softwareVersion() : ZAZ_SoftwareVersion();
}

// The casts matter because isxdigit is undefined for negative char values. The second character is
// looked at only when the first is a digit, so a text that ends early is not read past its
// terminator.
bool isHexPair(const char* text) { return isxdigit(static_cast<unsigned char>(text[0])) && isxdigit(static_cast<unsigned char>(text[1])); }

// Six hexadecimal pairs separated by sep (17 characters) at text; the bytes into mac.
bool parseMac(const char* text, size_t length, char separator, unsigned char* mac) {
    // Six pairs and five separators make 17 characters. Longer text passes, and what follows the
    // address is the caller's to check; a null mac means the form is only being tested.
    if (text == nullptr || length < 17) return false;
    for (int pair = 0; pair < 6; ++pair) {
        // Each pair takes three places with its separator: in "00-09-8a-f4-26-57" pair 2 starts at
        // 6 and gives 0x8a.
        const char* at = text + 3 * pair;
        if (!isHexPair(at)) return false;
        if (pair < 5 && at[2] != separator) return false;
        char digits[3] = {at[0], at[1], '\0'};
        // Bytes are stored as the pairs are read, so after a false result mac may be partly filled
        // and must not be used.
        if (mac != nullptr) mac[pair] = static_cast<unsigned char>(strtoul(digits, nullptr, 16));
    }
    return true;
}

// The console's terminal in raw mode for an upload, and back.
class RawConsole {
public:
    bool begin() {
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0) {
            ZIDAD_DebugOut("error tcgetattr!\n", 0);
            return false;
        }
        termios raw = m_saved;
        // The key bytes are binary and must arrive unchanged. With these flags left on, the
        // terminal could turn 0x0D into 0x0A, swallow 0x11 and 0x13 as flow control, or raise a
        // signal on 0x03.
        raw.c_iflag &= ~(IGNBRK | BRKINT | INPCK | ICRNL | INLCR | IGNCR | IXON | IXOFF);
        raw.c_oflag &= ~OPOST;
        raw.c_cflag |= CREAD | CLOCAL;
        raw.c_lflag &= ~(ISIG | ICANON | ECHO | ECHONL | IEXTEN);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
            ZIDAD_DebugOut("error tcsetattr!\n", 0);
            return false;
        }
        // What is left of the command line goes; the station sends only after the OK. Output is
        // kept: a reply the station has not read yet must reach it.
        tcflush(STDIN_FILENO, TCIFLUSH);
        // Set only once the raw settings are in force, so that end() after a failed begin() leaves
        // the terminal alone.
        m_active = true;
        return true;
    }
    bool end() {
        if (!m_active) return true;
        // Cleared before the restore, so the destructor does nothing after an explicit end(), even
        // when that restore failed.
        m_active = false;
        // Unread upload bytes are dropped here; otherwise they would be taken for a command line
        // once the terminal is back in its normal mode.
        tcflush(STDIN_FILENO, TCIFLUSH);
        if (tcsetattr(STDIN_FILENO, TCSANOW, &m_saved) != 0) {
            ZIDAD_DebugOut("error tcsetattr!\n", 0);
            return false;
        }
        return true;
    }
    ~RawConsole() { end(); }

private:
    termios m_saved{};
    bool m_active = false;
};

// Reads up to n bytes from the raw console until n arrived or the time limit passed; false when
// the last read brought nothing.
bool serial_read_file(unsigned char* buffer, uint32_t n, uint32_t* received) {
    char banner[128];
    snprintf(banner, sizeof banner, "\n  ===================  READ FILE - expect %u bytes to read =====================\n", n);
    sendLine(banner);
    uint32_t total = 0;
    bool lastHadData = false;
    {
        // Output is quiet until the end of this inner block, so the message after it is printed
        // normally again.
        QuietOutput quiet;
        ZIDAD_Time_t start = ZIDAD_Time();
        // The limit counts from the start of the whole transfer, not from the last byte. It is
        // checked between waits, so the loop can outlast it by up to one wait of 500 ms.
        while (total < n && ZIDAD_TimeSubtract(ZIDAD_Time(), start) < VCP_RAW_READ_LIMIT_MS) {
            // A bounded wait per read, so that the time limit holds when the station falls silent.
            pollfd watch{STDIN_FILENO, POLLIN, 0};
            int ready = poll(&watch, 1, 500);
            // A wait broken by a signal is treated like a silent one: the loop tries again until
            // the time limit.
            if (ready <= 0) {
                lastHadData = false;
                continue;
            }
            ssize_t got = read(STDIN_FILENO, buffer + total, n - total);
            lastHadData = got > 0;
            if (got > 0) total += static_cast<uint32_t>(got);
            else if (got == 0) break;  // end of input
        }
    }
    if (received != nullptr) *received = total;
    if (!lastHadData) ZIDAD_DebugOut("read_c == 0!\n", 0);
    // True does not mean complete: when the limit passes right after a read that brought data, the
    // total may still be below n. The received count has to be compared with the expected one, as
    // zaz_vcp_store_hdcp_upload does.
    return lastHadData;
}

}  // namespace

// Works through the data one byte at a time with a table that call_once builds on first use, also
// when several threads arrive together. The text "123456789" gives 0xCBF43926, and empty data
// gives 0.
uint32_t vcpCrc32(const unsigned char* data, size_t length) {
    static uint32_t table[256];
    static std::once_flag built;
    std::call_once(built, [] {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Eight shifts carry one byte value through the polynomial. For i = 0x80, seven shifts
            // leave 1, and the eighth brings in the polynomial, so table[0x80] is 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    });
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void zaz_vcp_version_text(int version, char* text, size_t size) {
    // The high part and the low byte are printed in hexadecimal: 0x0312 becomes "v3.12" and 0x0105
    // "v1.05". Zero has its own case because the general format would give "v0.00".
    if (version == 0) snprintf(text, size, "v0.0");
    else snprintf(text, size, "v%x.%02x", static_cast<unsigned>(version) >> 8, static_cast<unsigned>(version) & 0xFF);
}

// The structure is copied, so the caller's may go away afterwards, but the functions it points to
// must stay callable. Null clears all hooks.
void zaz_vcp_set_hooks(const ZAZ_VcpHooks* given) {
    std::lock_guard<std::mutex> hold(g_hooksLock);
    g_hooks = given != nullptr ? *given : ZAZ_VcpHooks{};
}

int ZAZ_SetMacAddress(const char* text) {
    if (text == nullptr) return 0;
    ZIDAD_DebugPrintf("ZAZ_SetMacAddress %s\n", text);
    char copy[32];
    // The environment call gets its own writable copy, cut to 31 characters; a valid address needs
    // 17.
    snprintf(copy, sizeof copy, "%s", text);
    return zaz_CfeSetMacAddress(copy) == 1 ? 1 : 0;
}

bool ZAZ_LoadHDCPKeys(const unsigned char* data, uint32_t length) {
    return zaz_write_secret_file(ZAZ_HDCP_KEYS_FILE, data, length);
}

void removableDeviceCallbackVCP(void*, int status) {
    if (status == 2) {
        int count = g_removableDevices.load();
        // When another thread changes the counter in between, the failed exchange reloads count
        // and the loop tests it again. With two removals racing at 1, one takes it to 0 and the
        // other stops, where a plain decrement would reach -1.
        while (count > 0 && !g_removableDevices.compare_exchange_weak(count, count - 1)) {
        }
    } else {
        ++g_removableDevices;
    }
}

int zaz_vcp_removable_device_count(void) { return g_removableDevices.load(); }

bool read_from_flash(int partition, long offset, unsigned char* buffer, size_t size) {
    if (buffer == nullptr) return false;
    char name[48];
    snprintf(name, sizeof name, "/dev/mtdblock%d", partition);
    int fd = open(quoltRootPath(name).c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = false;
    if (fd >= 0) {
        // A short read counts as failure, and the buffer may then hold part of the data.
        ok = lseek(fd, offset, SEEK_SET) == offset && read(fd, buffer, size) == static_cast<ssize_t>(size);
        close(fd);
    }
    // errno is cleared on success and failure alike, so the return value is the only sign of what
    // happened.
    errno = 0;
    return ok;
}

bool formatDisk(void) {
    ZAZ_FsPartitionStatBuffer partitions[2] = {};
    partitions[0].letter = 'a';
    // 0x200000 KB is 2097152 KB, that is 2 GB for the first partition.
    partitions[0].sizeKb = 0x200000;
    partitions[1].letter = 'b';
    partitions[1].count1 = 1;
    return ZAZ_FsFormatDrive(0, 2, partitions) == ZAZ_FS_OK;
}

void vcpDisplay(void* argument) {
    const ZIDAD_DebugStringIntParam* param = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    // Only the first letter is tested: "c" and "count" both count, and a missing or other text
    // lights the full display.
    bool count = param != nullptr && param->text != nullptr && param->text[0] == 'c';
    for (int step = 0; step < 10; ++step) {
        // Counting shows 0, 1111, 2222 and so on up to 9999, so all digits run through their
        // values together. Ten steps of 400 ms keep the handler busy for about 4 seconds in both
        // modes.
        showNumber(count ? 1111 * step : 8888);
        ZIDAD_Sleep(400);
    }
    showText("TEST");
}

void vcpNotImplemented(void*) { sendReplyMessage("nok"); }

void vcpPin16(void* argument) {
    // A missing argument becomes -1, which matches no case and leaves the name at "NOK".
    int value = argument != nullptr ? *static_cast<const int*>(argument) : -1;
    const char* name = "NOK";
    ZAZ_ScartVideoOutputMode mode = ZAZ_SCART_RGB;
    switch (value) {
        case 0: mode = ZAZ_SCART_CVBS; name = "CVBS"; break;
        case 1: mode = ZAZ_SCART_RGB; name = "RGB"; break;
        case 2: mode = ZAZ_SCART_SVIDEO; name = "SVIDEO"; break;
        default: break;
    }
    // The mode is set only after the output was switched on; if either call fails, "NOK" replaces
    // the name chosen above.
    if (ZAZ_ScartOnOff(0, 1) != 1 || ZAZ_ScartSetVideoOutputMode(0, mode) != 1) name = "NOK";
    replyf("PIN16 : %s", name);
}

void vcpPin8(void* argument) {
    int value = argument != nullptr ? *static_cast<const int*>(argument) : -1;
    // The name stays "NOK" until the hardware calls have succeeded, which covers unknown values
    // and failures alike. For 2, the output is switched on, the aspect ratio is set to 16:9, and
    // only then is "16:9" reported.
    const char* name = "NOK";
    if (value == 0) {
        if (ZAZ_ScartOnOff(0, 0) == 1) name = "OFF!";
    } else if (value == 1 || value == 2) {
        bool wide = value == 2;
        if (ZAZ_ScartOnOff(0, 1) == 1 && ZAZ_ScartSetAspectRatio(0, wide ? ZAZ_SCART_16X9 : ZAZ_SCART_4X3) == 1)
            name = wide ? "16:9" : "4:3";
    }
    replyf("PIN 8 : %s", name);
}

void vcpHdmiResolution(void* argument) {
    static const struct {
        const char* name;
        ZAZ_HDMIOutputResolution code;
    } kResolutions[] = {{"720p", ZAZ_HDMI_720P}, {"1080i", ZAZ_HDMI_1080I}, {"1080p", ZAZ_HDMI_1080P}, {"576p", ZAZ_HDMI_576P}};
    int index = argument != nullptr ? *static_cast<const int*>(argument) : -1;
    const char* name = "NOK";
    ZAZ_HDMIOutputResolution code = 0;
    if (index >= 0 && index <= 3) {
        name = kResolutions[index].name;
        code = kResolutions[index].code;
    }
    // The display layer answers 0 for "applied" and for "already in use" alike: a change shows
    // as a different resolution in use afterwards.
    ZAZ_HDMIOutputResolution before = ZAZ_HDMIGetCurrentHDMIVideoOutputResolution();
    int result = ZAZ_HDMISetResolution(code, 0, 1);
    bool changed = result == 0 && ZAZ_HDMIGetCurrentHDMIVideoOutputResolution() != before;
    if (!changed) {
        char text[64];
        snprintf(text, sizeof text, "HDMI Resolution: %s\n", name);
        sendReplyMessage(text);
    }
}

void vcpSetMacAddress(void* argument) {
    const char* text = static_cast<const char*>(argument);
    size_t length = text != nullptr ? strlen(text) : 0;
    // 22 is the 5 characters of "eth0-" plus the 17 of the address. The length is tested first, so
    // a null text, which counts as length 0, is never read. The address must use colons here.
    if (length < 22 || strncmp(text, "eth0-", 5) != 0 || !parseMac(text + 5, length - 5, ':', nullptr)) {
        ZIDAD_DebugOut("mac address should be in format: eth0-00:09:8a:f4:26:57\n", 0);
        sendReplyMessage("setmacadress fail");
        return;
    }
    char mac[18];
    memcpy(mac, text + 5, 17);
    mac[17] = '\0';
    // The address is handed on in the dashed form that the upload command also uses:
    // "00:09:8a:f4:26:57" becomes "00-09-8a-f4-26-57".
    for (char& c : mac) {
        if (c == ':') c = '-';
    }
    if (ZAZ_SetMacAddress(mac) != 1) {
        ZIDAD_DebugOut("mac address setting failure, mac address should be in format: eth0-00:09:8a:f4:26:57\n", 0);
        sendReplyMessage("setmacadress fail");
        return;
    }
    sendReplyMessage("setmacadress succesfull");
}

void vcpGetMacAddress(void*) {
    const char* mac = ZAZ_DiagnosticGetMacAddress();
    if (mac == nullptr) sendReplyMessage("hwaddr:nok");
    else replyf("hwaddr:%s", mac);
}

void vcpCheckUsbPlugged(void*) {
    int count = g_removableDevices.load();
    if (count > 0) {
        char text[64];
        snprintf(text, sizeof text, "Removable Device Count: %d", count);
        sendReplyMessage(text);
    } else {
        sendReplyMessage("Removable Device Not Exist");
    }
}

void vcpGetLpmVersion(void*) {
    unsigned version = ZAZ_LowPowerModeQueryVersion() & 0xFFFF;
    char text[32];
    // The last decimal digit is the minor version: 23 gives "v2.3" and 105 gives "v10.5".
    snprintf(text, sizeof text, "v%u.%u", version / 10, version % 10);
    replyf("lpm:%s", text);
}

void vcpGetSwVersion(void*) {
    char text[32];
    zaz_vcp_version_text(softwareVersion(), text, sizeof text);
    replyf("sw_ver:%s", text);
}

void vcpGetBootloaderVersion(void*) {
    char version[16] = {};
    if (ZAZ_GetBootloaderVersion(version) == 1) replyf("bl_ver:v%s", version);
    else sendReplyMessage("bl_ver:nok");
}

void vcpGetKernelVersion(void*) {
    char text[32];
    zaz_vcp_version_text(softwareVersion(), text, sizeof text);
    replyf("kernel_ver:%s", text);
}

void vcpHdcpKey(void*) { sendReplyMessage(ZAZ_TestHDCPKey() == 1 ? "hdcp_key:ok" : "hdcp_key:nok"); }

void vcpHdd(void* argument) {
    int value = argument != nullptr ? *static_cast<const int*>(argument) : 0;
    if (value == 1) {
        ZAZ_VcpHooks current = hooks();
        // With a hook set, nothing is replied from here; reporting the outcome is left to the
        // hook.
        if (current.hddStateTest != nullptr) current.hddStateTest();
        else sendReplyMessage("hdd:nok");
    } else if (value == 2) {
        // Formatting starts at once, without asking back, and the reply is sent only when it has
        // ended.
        sendReplyMessage(formatDisk() ? "hdd_format:ok" : "hdd_format:nok");
    } else {
        sendReplyMessage("hdd: specify parameter");
    }
}

void vcpSecure(void* argument) {
    const char* text = static_cast<const char*>(argument);
    // Only the first character decides, and a null or empty text falls through to the usage reply.
    char first = text != nullptr ? text[0] : '\0';
    if (first == '0') {
        bool ok = ZAZ_SetOADFlag() == 1;
        // The flag follows a successful write only; a failed one leaves the earlier state as it
        // was.
        if (ok) g_secure = true;
        sendReplyMessage(ok ? "secure:ok" : "secure:nok");
    } else if (first == '1') {
        replyf("secure:%s \n ", g_secure.load() ? "ok" : "nok");
    } else {
        sendReplyMessage("secure: specify parameter 0 or 1");
    }
}

void vcpCiPlusCheck(void*) { sendReplyMessage(ZAZ_CIPlusTestCredentials() == 1 ? "ciplus:ok" : "ciplus:nok"); }

void vcpGetSerialNumber(void*) {
    unsigned char serial[16] = {};
    // One byte less than the array is asked for, which leaves the last place for the terminator.
    if (ZAZ_GetProductInfo(serial, 15) == 1) {
        serial[15] = '\0';
        replyf("serial_no:%s", reinterpret_cast<const char*>(serial));
    } else {
        sendReplyMessage("serial_no:nok");
    }
}

void vcpGetProjectName(void*) {
    char model[64] = {};
    Profile_GetModel(model, sizeof model);
    // The name is cut to 7 characters: "AB123456" is reported as "AB12345". A shorter one stays
    // whole.
    model[7] = '\0';
    replyf("prj_name:%s", model);
}

void vcpNetworkTest(void*) {
    char address[20] = {};
    if (ZAZ_TestNetwork(address) == 1) replyf("network:%s", address);
    else sendReplyMessage("network:nok");
}

void vcpChannel(void* argument) {
    int value = argument != nullptr ? *static_cast<const int*>(argument) : 0;
    // The values 800 to 804 become the kinds 8 to 12, so 803 gives 11. Any other value, or none,
    // selects kind 8.
    int kind = value >= 800 && value <= 804 ? 8 + (value - 800) : 8;
    ZAZ_VcpHooks current = hooks();
    if (current.channelTest != nullptr) current.channelTest(kind);
}

void vcpStartFti(void* argument) {
    ZAZ_VcpHooks current = hooks();
    // The hook must have finished its work when it returns, because the hardware reset follows
    // directly.
    if (current.factorySettings != nullptr) current.factorySettings(nullptr, argument);
    ZAZ_HardwareReset();
}

void vcpMacAddressUpload(void* argument) {
    const char* s = static_cast<const char*>(argument);
    size_t length = s != nullptr ? strlen(s) : 0;
    unsigned char mac[6];
    if (!parseMac(s, length, '-', mac)) {
        VCP_ERROR("vcpMacAddressUpload");
        ZIDAD_DebugOut("mac address should be in format: 00-09-8a-f4-26-57\n", 0);
        sendLine(VCP_REPLY_COMMAND_FAILED);
        return;
    }
    // The address fills places 0 to 16, the blank is at 17 and the checksum starts at 18. Testing
    // the length first ensures that the text reaches that far.
    if (length < 18 || s[17] != ' ') {
        VCP_ERROR("vcpMacAddressUpload");
        ZIDAD_DebugPrintf("expected a blank after the address, found '%c': %.17s\n", length > 17 ? s[17] : ' ', s);
        sendLine(VCP_REPLY_COMMAND_FAILED);
        return;
    }
    const char* crcText = s + 18;
    size_t digits = strspn(crcText, "0123456789abcdefABCDEF");
    // One to eight hexadecimal digits are taken, followed by the end or white space. Leading zeros
    // may be left out, nine digits would not fit 32 bits, and "0x12" is refused because the digits
    // stop at the "x".
    if (digits == 0 || digits > 8 || (crcText[digits] != '\0' && !isspace(static_cast<unsigned char>(crcText[digits])))) {
        sendLine(VCP_REPLY_COMMAND_FAILED);
        return;
    }
    uint32_t expected = static_cast<uint32_t>(strtoul(std::string(crcText, digits).c_str(), nullptr, 16));
    // The checksum covers the six binary bytes and not their text, so upper and lower case letters
    // give the same result.
    uint32_t check = vcpCrc32(mac, sizeof mac);
    ZIDAD_DebugPrintf("crc_check = 0x%x [%d], crc_in_record = 0x%x [%d]\n", check, static_cast<int>(check), expected,
                      static_cast<int>(expected));
    if (check != expected) {
        sendLine(VCP_REPLY_CRC_FAILED);
        return;
    }
    char text[18];
    // Only the 17 address characters are handed on, in the letter case received, without the
    // checksum behind them.
    memcpy(text, s, 17);
    text[17] = '\0';
    sendLine(ZAZ_SetMacAddress(text) == 1 ? VCP_REPLY_OK : VCP_REPLY_WRITING_FAILED);
}

const char* zaz_vcp_store_hdcp_upload(const unsigned char* data, uint32_t received, uint32_t announced) {
    // These checks come before any access to data: they keep the four checksum bytes inside what
    // was received. An upload cut short, say 1000 bytes of 1152 announced, ends here.
    if (received != announced || received < 4 || received > VCP_HDCP_UPLOAD_MAX) return VCP_REPLY_COMMAND_FAILED;
    uint32_t keys = received - 4;
    // The last four bytes are the checksum, highest byte first: 12 34 56 78 reads as 0x12345678.
    // For the longest upload they lie at 1148 to 1151. The casts keep a byte of 0x80 or more from
    // overflowing a signed int in the shift.
    uint32_t expected = (uint32_t(data[keys]) << 24) | (uint32_t(data[keys + 1]) << 16) | (uint32_t(data[keys + 2]) << 8) | uint32_t(data[keys + 3]);
    if (vcpCrc32(data, keys) != expected) return VCP_REPLY_CRC_FAILED;
    return ZAZ_LoadHDCPKeys(data, keys) ? VCP_REPLY_OK : VCP_REPLY_WRITING_FAILED;
}

// Runs the whole upload within one command: it locks, goes raw, invites the station to send,
// reads, restores the terminal, and stores. An accepted length therefore brings two replies, the
// OK that starts the transfer and later its outcome.
void vcpHdcpKeysUpload(void* argument) {
    int n = argument != nullptr ? *static_cast<const int*>(argument) : 0;
    if (hdcp_keys_data_loading_mutex == nullptr) hdcp_keys_data_loading_mutex = ZIDAD_MutexCreate();
    memset(read_buffer, 0, sizeof read_buffer);
    // This range also guards the buffer: at most 1152 bytes are read into its 6148.
    if (n < 1 || n > VCP_HDCP_UPLOAD_MAX) {
        ZIDAD_DebugPrintf("MAX length = keys.bin + 4 CRC bytes = [%d]\n", VCP_HDCP_UPLOAD_MAX);
        sendLine(VCP_REPLY_COMMAND_FAILED);
        ZIDAD_MutexDestroy(hdcp_keys_data_loading_mutex);
        hdcp_keys_data_loading_mutex = nullptr;
        return;
    }
    hdcp_keys_data_length = static_cast<uint32_t>(n);
    ZIDAD_MutexLock(hdcp_keys_data_loading_mutex);
    hdcp_keys_data_is_loading = 1;
    RawConsole console;
    // Raw mode must be on before the OK goes out, because the station starts sending on it and the
    // terminal would otherwise alter the bytes.
    bool raw = console.begin();
    sendLine(VCP_REPLY_OK);
    uint32_t received = 0;
    bool read = false;
    if (raw) {
        // Bytes that arrive during this second wait in the terminal's input queue; the time limit
        // of the read starts after it.
        ZIDAD_Sleep(1000);
        read = serial_read_file(read_buffer, hdcp_keys_data_length, &received);
        // If the terminal cannot be restored, the upload counts as failed and nothing is stored,
        // even when all the bytes arrived.
        if (!console.end()) read = false;
    }
    if (!read) {
        sendLine(VCP_REPLY_WRITING_FAILED);
        hdcp_keys_data_is_loading = 0;
        ZIDAD_MutexUnlock(hdcp_keys_data_loading_mutex);
        return;
    }
    sendLine(zaz_vcp_store_hdcp_upload(read_buffer, received, hdcp_keys_data_length));
    // The key bytes do not stay in memory longer than the upload.
    memset(read_buffer, 0, sizeof read_buffer);
    hdcp_keys_data_is_loading = 0;
    ZIDAD_MutexUnlock(hdcp_keys_data_loading_mutex);
    ZIDAD_MutexDestroy(hdcp_keys_data_loading_mutex);
    hdcp_keys_data_loading_mutex = nullptr;
}

void registerVCPCommands(void) {
    // The kind fixes what the handler's argument points to: 1 an int, 2 a text with a number
    // (ZIDAD_DebugStringIntParam), 3 a text; handlers of kind 0 need none. It must match the cast
    // in the handler, or that would read the wrong type.
    struct Command {
        const char* name;
        ZIDAD_DebugParamType kind;
        const char* help;
        ZIDAD_DebugHandler handler;
    };
    static const Command kCommands[] = {
        {"display", 2, "Set front panel display. (f = Full, c = count)", vcpDisplay},
        {"lnb", 0, "Set LNB voltage state. (0:OFF, 1:V-13V, 2:H-18V)", vcpNotImplemented},
        {"22khz", 0, "Set LNB 22KHz test state. (0:OFF, 1:ON)", vcpNotImplemented},
        {"diseqc", 0, "Set Diseqc select state. (diseqc-n)-INT", vcpNotImplemented},
        {"pin16", 1, "Set PIN16 test state. (0:CVBS, 1:RGB, 2:S-VIDEO)", vcpPin16},
        {"pin8", 1, "Set PIN8 test state. (0:TV, 1:SAT-4/3, 2:SAT-16/9)", vcpPin8},
        {"hdmir", 1, "Select HDMI resolution. (0:720P, 1:1080i, 2:1080P)", vcpHdmiResolution},
        {"set_mac_address", 3, "Set MAC address. (eth0-xx:xx:xx-xx-xx-xx)", vcpSetMacAddress},
        {"get_mac_address", 0, "Get MAC address.", vcpGetMacAddress},
        {"check_usb_plugged", 0, "Returns attached device count", vcpCheckUsbPlugged},
        {"get_lpm_ver", 0, "Returns Low Power software version info.", vcpGetLpmVersion},
        {"get_sw_ver", 0, "Returns Sw version info.", vcpGetSwVersion},
        {"get_bl_ver", 0, "Returns Bootloader Sw version info.", vcpGetBootloaderVersion},
        {"get_kernel_ver", 0, "Returns kernel Sw version info.", vcpGetKernelVersion},
        {"hdcp_key", 0, "Returns HDCP key valid or not.", vcpHdcpKey},
        {"hdd", 1, "Set HDD test state. (1:Recording + Playing, 2:Format)", vcpHdd},
        {"secure", 3, "Set secure state. (0:write, 1:read)", vcpSecure},
        {"get_chip_id", 0, "Returns Chip ID info.", nullptr},
        {"ciplus_check", 0, "Returns CI+ credentials, valid or not.", vcpCiPlusCheck},
        {"get_serial_no", 0, "Returns SERIAL number info.", vcpGetSerialNumber},
        {"get_smc", 0, "Get smart card crypto info. (ex:Irdeto, SMC, Conax)", vcpNotImplemented},
        {"get_ci_module", 0, "Get CI access module crypto info. (ex:Zetacam CI)", vcpNotImplemented},
        {"get_prj_name", 0, "Returns project name (model number)", vcpGetProjectName},
        {"set_act_ant", 0, "Set Active Antenna state. (0:OFF, 1:ON)", vcpNotImplemented},
        {"network_test", 0, "Returns IP of STB (eth).", vcpNetworkTest},
        {"wifi_mac_address", 0, "Provides WiFi MAC address info.", vcpNotImplemented},
        {"wifi_network_test", 0, "Returns IP of STB (WiFi).", vcpNotImplemented},
        {"channel", 1, "Set channel state, see VCP doc. for channel table", vcpChannel},
        {"startfti", 0, "Factory Reset", vcpStartFti},
        {"get_vmx_chip_id", 0, "Returns vmx Chip ID information", vcpNotImplemented},
        {"#*macaddr", 3, "example: #*macaddr<space>00-09-df-86-34-25<space>CRC32<new_line>", vcpMacAddressUpload},
        {"#*hdcpkeyslength", 1, "example: #*hdcpkeyslength<space>length_in_bytes<new_line>", vcpHdcpKeysUpload},
        {"#*credentialslength", 1, "example: #*credentialslength<space>length_in_bytes<new_line>", vcpNotImplemented},
        {"#*Chip_id", 0, "example: #*Chip ID<new_line>", vcpNotImplemented},
        {"#*barcode", 3, "example: #*barcode<space>barcode<space>CRC32<new line>", vcpNotImplemented},
        {"#*barcode2", 3, "example: #*barcode2<space>barcode<new line>", vcpNotImplemented},
        {"#*Vmx_Chip_id", 0, "example: #*Vmx_Chip_id<new line>", vcpNotImplemented},
    };
    for (const Command& command : kCommands) {
        // An entry without a handler, such as "get_chip_id", is still registered and answers
        // "nok".
        ZIDAD_RegisterCommand(command.name, command.help, command.handler != nullptr ? command.handler : vcpNotImplemented,
                              command.kind);
    }
}

void openVCP(void) {
    // The guard is in this function, so a direct call of registerVCPCommands registers the table
    // again.
    static std::once_flag registered;
    std::call_once(registered, registerVCPCommands);
    VCP_INFO("openVCP");
    ZIDAD_DebugOut("clearing the screen\n", 0);
    // Every OSD plane is cleared, whatever its purpose: nothing of the menu's caller stays.
    zaz_clear_all_osd();
    showText("TEST");
    // Sent last, so that the commands are registered and the screen is cleared when the station
    // reads it.
    sendReplyMessage("testmenu_entered");
}

// The commands stay registered, and a later openVCP does not add them again.
void zaz_vcp_reset_for_test(void) {
    g_removableDevices = 0;
    g_secure = false;
    zaz_vcp_set_hooks(nullptr);
}
