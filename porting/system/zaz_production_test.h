// The production self-tests and loaders of the system porting layer: the loaders that receive the
// CI+ credentials, the HDCP keys and the product information by X-Modem on the production serial
// port and store them, and the quick tests a production station or the factory test menu asks
// (serial loopback, heap, Ethernet carrier, network address, MAC address, presence of the key and
// credential files), with the telnet switch.
//
// The key and credential files hold secrets: they are written owner-only and their bytes are
// never printed or traced.
#ifndef PORTING_SYSTEM_ZAZ_PRODUCTION_TEST_H
#define PORTING_SYSTEM_ZAZ_PRODUCTION_TEST_H

#include <cstdint>

// The files, before the root folder is put in front.
#define ZAZ_HDCP_KEYS_FILE "/root/rootfs_rarely_rw/hdcp_keys.bin"
#define ZAZ_PRODUCT_INFO_FILE "/root/rootfs_rarely_rw/product_info.bin"
#define ZAZ_CIPLUS_CREDENTIALS_FILE "/root/rootfs_rarely_rw/ciplus_credentials.bin"
#define ZAZ_PRODUCTION_CREDENTIALS_FILE "/mnt/settings/ciplus_credentials/PRODUCTION_CREDENTIALS.bin"
#define ZAZ_BOX_IP_FILE "/root/rootfs_frequent_rw/box_ip"

// The nine characters the serial loopback test sends.
#define ZAZ_RS232_TEST_TEXT "QUOLT-232"

// Writes the bytes to the file (root folder in front) from its start, replacing what was there,
// owner-only; true when every byte was written.
bool zaz_write_secret_file(const char* boxPath, const unsigned char* data, uint32_t length);

// Loaders: receive by X-Modem, store, read back and compare; print "\n***OK***" or "\n***NOK***",
// wait 1000 ms and return 1 or 0.
int ZAZ_CIPlusLoadCredentials(void);
int ZAZ_LoadHDCPKey(void);
int ZAZ_LoadBarcode(void);
// Stores the number as decimal text in a zero-filled record of size bytes.
int ZAZ_LoadProductInfo(uint32_t number, uint32_t size);
// Store the bytes given by the pairing-data protocol; true on success.
int ZAZ_LoadHDCPKeysByUsingPairingProtocol(const unsigned char* data, uint32_t length);
int ZAZ_LoadBarcodeByUsingPairingProtocol(const unsigned char* data, uint32_t length);

// Self-tests.
int ZAZ_TestRS232(void);
int ZAZ_TestRAM(void);
int ZAZ_TestEthernet(void);
// The eth0 address text (at most 19 characters, text needs 20 bytes), kept in "box_ip" too.
int ZAZ_TestNetwork(char* text);
// The MAC address text of eth0 (eth1 when secondInterface); text needs 32 bytes.
int ZAZ_TestMACAddress(char* text, int secondInterface);
int ZAZ_TestHDCPKey(void);
int ZAZ_CIPlusTestCredentials(void);
int ZAZ_TestProductInfo(void);
int ZAZ_DiagnosticIsCIPlusCreditAvailable(void);
int ZAZ_GetProductInfo(unsigned char* buffer, uint32_t size);

// Telnet: starts ("utelnetd -d") or stops (kill) the telnet service; 1 when it runs.
void ZAZ_DiagnosticEnableTelnet(void* enable);
int ZAZ_DiagnosticIsTelnetEnabled(void);

#endif
