// The production protocol's command set: the text commands through which a factory test station
// drives the receiver over its serial console once the factory test menu is open. Every command
// is a console command; every reply is one line "#*<text>\r\n" on standard output.
//
// Uploads: "#*macaddr" stores a MAC address checked by its CRC-32; "#*hdcpkeyslength" announces
// the HDCP keys, which then arrive as raw bytes on the console (standard input switched to raw
// mode for the transfer, standard output kept off the line and given back afterwards). Malformed
// arguments get the failure reply and store nothing; the key bytes are never printed.
//
// The disk and channel tests and the factory reset live above this layer (the factory test menu,
// the middleware): they are given here at start-up.
#ifndef PORTING_SYSTEM_ZAZ_VCP_H
#define PORTING_SYSTEM_ZAZ_VCP_H

#include <cstddef>
#include <cstdint>

// The upload replies.
#define VCP_REPLY_OK "#*OK_\r\n"
#define VCP_REPLY_COMMAND_FAILED "#*Error:Command Failed\r\n"
#define VCP_REPLY_CRC_FAILED "#*Error:CRC32 Calculation\r\n"
#define VCP_REPLY_WRITING_FAILED "#*Error:Writing Failed\r\n"

// The longest HDCP key upload: the 1148-byte key file and its 4 CRC bytes.
enum { VCP_HDCP_UPLOAD_MAX = 1152, VCP_READ_BUFFER_SIZE = 6148 };
// How long a raw upload may take from its start.
enum { VCP_RAW_READ_LIMIT_MS = 60000 };

// The standard CRC-32 (reflected 0xEDB88320, all-ones start, final inversion).
uint32_t vcpCrc32(const unsigned char* data, size_t length);

// Registers the command set on the first call of the run, clears the screen, shows "TEST" on the
// front panel and replies "testmenu_entered".
void openVCP(void);
void registerVCPCommands(void);

// Stores the MAC address text through the boot-loader environment; 1 on success.
int ZAZ_SetMacAddress(const char* text);
// Writes the HDCP key file (owner-only); true on success.
bool ZAZ_LoadHDCPKeys(const unsigned char* data, uint32_t length);
// What an HDCP key upload of received bytes (the keys, then their CRC-32, big-endian) announced as
// announced bytes becomes: the keys stored and the reply to send.
const char* zaz_vcp_store_hdcp_upload(const unsigned char* data, uint32_t received, uint32_t announced);
// The removable-device counter: attach events count up, removals (status 2) down, never below 0.
void removableDeviceCallbackVCP(void* device, int status);
int zaz_vcp_removable_device_count(void);
// Reads size bytes at the offset of "/dev/mtdblock<partition>"; true when all were read.
bool read_from_flash(int partition, long offset, unsigned char* buffer, size_t size);
// Formats drive 0 into partitions a and b; true on success.
bool formatDisk(void);
// The text of a software version as the replies give it: "v%x.%02x", "v0.0" for 0.
void zaz_vcp_version_text(int version, char* text, size_t size);

// What the layers above give the command set at start-up.
struct ZAZ_VcpHooks {
    void (*channelTest)(int kind);   // starts the test channel of a kind (with the menu's cursor)
    void (*hddStateTest)(void);      // the disk test's next step (with the menu's cursor)
    bool (*factorySettings)(void* unused, void* argument);  // restores the factory settings
    int (*softwareVersion)(void);    // the running software's version; null: ZAZ_SoftwareVersion
};
void zaz_vcp_set_hooks(const ZAZ_VcpHooks* hooks);

// The handlers, by command (each as the console calls it).
void vcpDisplay(void* argument);
void vcpNotImplemented(void* argument);
void vcpPin16(void* argument);
void vcpPin8(void* argument);
void vcpHdmiResolution(void* argument);
void vcpSetMacAddress(void* argument);
void vcpGetMacAddress(void* argument);
void vcpCheckUsbPlugged(void* argument);
void vcpGetLpmVersion(void* argument);
void vcpGetSwVersion(void* argument);
void vcpGetBootloaderVersion(void* argument);
void vcpGetKernelVersion(void* argument);
void vcpHdcpKey(void* argument);
void vcpHdd(void* argument);
void vcpSecure(void* argument);
void vcpCiPlusCheck(void* argument);
void vcpGetSerialNumber(void* argument);
void vcpGetProjectName(void* argument);
void vcpNetworkTest(void* argument);
void vcpChannel(void* argument);
void vcpStartFti(void* argument);
void vcpMacAddressUpload(void* argument);
void vcpHdcpKeysUpload(void* argument);

// Forgets the run's state: counter, secure flag, hooks (tests).
void zaz_vcp_reset_for_test(void);

#endif
