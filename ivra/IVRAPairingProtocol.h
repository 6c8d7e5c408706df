// IVRAPairingProtocol: the factory pairing-data protocol on the serial port. A factory station
// sends lines that begin with "#" or "#*" and end with CR LF; the handler answers each with a short
// line ("#*OK_\r\n", "#*Error:Command Failed\r\n", ...), receives the HDCP key block after
// "#*hdcpkeyslength", stores the product barcode, and reboots the box on "#*finish_download".
//
// runProtocol is the body of the thread "pairing_data_protocol", which alone reads the port;
// isHdcpKeysDataLoading may be asked from any thread (the flag is guarded by the handler's mutex).
// The command table's enabled rows are shared by every handler of the run: the protocol types
// change them and the changes stay.
#ifndef IVRA_IVRAPAIRINGPROTOCOL_H
#define IVRA_IVRAPAIRINGPROTOCOL_H

#include "utilities/ZidadMutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class IVRAConditionalAccessInterface;

class IVRAPairingProtocol {
public:
    // The longest line the handler reads, CR LF included, and the largest HDCP key block.
    enum { LINE_CAPACITY = 6148, HDCP_KEYS_CAPACITY = 1152 };

    // The conditional-access interface is kept for the key and CSC commands, which have no
    // effect in this receiver.
    explicit IVRAPairingProtocol(IVRAConditionalAccessInterface* conditionalAccess);
    ~IVRAPairingProtocol();

    // Protocol type 1 sets mode 1 (the CSC rows enabled), type 2 mode 2 (only the MAC address,
    // credentials, HDCP and barcode rows and the finish row left enabled). False when the mutex
    // cannot be made.
    bool initialise(bool mode1, bool mode2);
    // Asks the thread to stop after the line it handles (a waiting read is ended by disabling the
    // serial functions).
    void terminate();
    void deinitialise();

    // The thread: reads lines and handles them until stopped, a read fails or a line comes without
    // CR LF within LINE_CAPACITY bytes.
    void runProtocol();
    // Handles one line (a text ending in CR LF).
    void parseCommand(unsigned char* line);
    void parseCommand(const unsigned char* line, size_t length);

    bool isPairingDataLoading() const { return false; }
    bool isCscDataLoading() const { return false; }
    bool isCiPlusCredentialsDataLoading() const { return false; }
    // True from the accepted "#*hdcpkeyslength" until the key block was handled; false whenever
    // the handler is stopped.
    bool isHdcpKeysDataLoading();

    // The number of lines handled so far (for a station that must wait for the next read).
    unsigned linesHandled() const { return m_linesHandled.load(); }

    // The CRC-32 of zlib (ISO/IEC 3309, ITU-T V.42); 0 for no bytes.
    static uint32_t crc32(const unsigned char* data, unsigned length);
    // The command table back to its rows' first enabled state (for tests).
    static void resetCommandTable();

private:
    IVRAPairingProtocol(const IVRAPairingProtocol&) = delete;
    IVRAPairingProtocol& operator=(const IVRAPairingProtocol&) = delete;

    void applyModes();
    void receiveHdcpKeys(unsigned length);
    void storeBarcode(const char* text, size_t length, bool checked);
    void setHdcpLoading(bool loading);

    IVRAConditionalAccessInterface* m_conditionalAccess;
    bool m_mode1;
    bool m_mode2;
    std::atomic<bool> m_stopped;
    ZidadMutex m_mutex;
    bool m_hdcpKeysLoading;  // guarded by m_mutex
    unsigned m_hdcpKeysLength;
    std::atomic<unsigned> m_linesHandled;
    unsigned char m_line[LINE_CAPACITY + 1];
};

#endif
