/*
 * Serves a text command protocol on the serial port. runProtocol() reads a line, parseCommand()
 * tries it against the enabled rows of s_commands in order, and the matched row's type selects the
 * action. Key blocks and barcodes are checked, handed to the porting layer's loaders and answered
 * with one of the fixed replies. m_line holds first the command and then the key block, so
 * arguments are copied out while matching. initialise() has to come before runProtocol(), because
 * receiving keys locks m_mutex without testing it first.
 */
#include "ivra/IVRAPairingProtocol.h"

#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_production_test.h"
#include "porting/system/zaz_serial.h"
#include "utilities/QuoltTracer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

QuoltTracer s_tracer("slx/ivrapairingprotocol", false);

const char* const REPLY_OK = "#*OK_\r\n";
const char* const REPLY_READY = "#OK_\r\n";
const char* const REPLY_FAILED = "#*Error:Command Failed\r\n";
const char* const REPLY_WRITING_FAILED = "#*Error:Writing Failed\r\n";
const char* const REPLY_CRC = "#*Error:CRC32 Calculation\r\n";

// Each byte of the HDCP key block may take this long.
const uint32_t KEY_BYTE_TIMEOUT_MS = 10000;
// The barcode's digits, and the longest text argument.
const size_t BARCODE_DIGITS = 14;
const size_t MAX_TEXT_ARGUMENT = 26;

enum ArgumentKind { ARGUMENT_NONE = 0, ARGUMENT_DECIMAL = 1, ARGUMENT_HEX = 2, ARGUMENT_TEXT = 3 };

enum CommandType {
    SERIAL_NUMBER = 1,
    HDCP_KEYS_LENGTH = 13,
    BARCODE = 15,
    BARCODE_WITHOUT_CHECK = 16,
    FINISH_DOWNLOAD = 17,
};

struct CommandRow {
    int type;
    bool disabled;
    const char* text;
    ArgumentKind argument;
};

// The starting state, kept constant so that resetCommandTable() can restore it. The type, not the
// position, is what applyModes() and parseCommand() go by; the position only decides which row is
// tried first.
const CommandRow kFirstCommands[] = {
    {1, false, "#serialnumber", ARGUMENT_TEXT},
    {2, false, "#keylength", ARGUMENT_DECIMAL},
    {3, false, "#keydata", ARGUMENT_NONE},
    {4, false, "#clearkey", ARGUMENT_NONE},
    {5, false, "#nuidinfo", ARGUMENT_NONE},
    {6, false, "#testsecurity", ARGUMENT_NONE},
    {7, false, "#import", ARGUMENT_NONE},
    {8, true, "#csclength", ARGUMENT_DECIMAL},
    {9, true, "#cscdata", ARGUMENT_NONE},
    {10, true, "#clearcsc", ARGUMENT_NONE},
    {11, true, "#*macaddr", ARGUMENT_TEXT},
    {12, true, "#*macaddr2", ARGUMENT_TEXT},
    {13, true, "#*hdcpkeyslength", ARGUMENT_DECIMAL},
    {14, true, "#*credentialslength", ARGUMENT_DECIMAL},
    {15, false, "#*barcode", ARGUMENT_TEXT},
    {16, false, "#*barcode2", ARGUMENT_TEXT},
    {17, false, "#*finish_download", ARGUMENT_NONE},
};
const size_t COMMAND_ROWS = sizeof kFirstCommands / sizeof kFirstCommands[0];

// The table every handler of the run shares; only the handler thread of the one running handler
// reads and changes it.
CommandRow s_commands[COMMAND_ROWS] = {
    kFirstCommands[0],  kFirstCommands[1],  kFirstCommands[2],  kFirstCommands[3],  kFirstCommands[4],  kFirstCommands[5],
    kFirstCommands[6],  kFirstCommands[7],  kFirstCommands[8],  kFirstCommands[9],  kFirstCommands[10], kFirstCommands[11],
    kFirstCommands[12], kFirstCommands[13], kFirstCommands[14], kFirstCommands[15], kFirstCommands[16],
};

void reply(const char* text) { ZAZ_SerialWrite(text, 0); }

bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }

// True when only blanks come from at up to a CR or LF.
bool onlyBlanksToLineEnd(const unsigned char* line, size_t length, size_t at) {
    while (at < length && isBlank(line[at])) ++at;
    // Text that runs out before a CR or LF does not match, so a line cut short is not taken as a
    // command.
    return at < length && isLineEnd(line[at]);
}

// How a line fared against one row.
enum Match { NO_MATCH, MATCHED, REFUSED };

struct Argument {
    unsigned long number = 0;
    std::string text;
};

// Reads a number argument in base 10 or 16 from at; REFUSED when there are no digits or the value
// is all ones (an overflow gives that too), unless every hexadecimal digit written is an "f".
Match readNumber(const unsigned char* line, size_t length, size_t at, int base, Argument& argument) {
    // The copy gives strtoul an ending null, so it cannot read on past the given length.
    std::string text(reinterpret_cast<const char*>(line) + at, length - at);
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(start, &end, base);
    if (end == start) return REFUSED;
    // Where unsigned long has 64 bits, 4294967296 raises no range error, so larger values are
    // folded into the same all-ones mark as an overflow.
    if (errno == ERANGE || value > 0xFFFFFFFFul) value = 0xFFFFFFFFul;
    if (value == 0xFFFFFFFFul) {
        bool allF = base == 16;
        const char* digits = start;
        while (isBlank(static_cast<unsigned char>(*digits))) ++digits;
        // In base 16 "ffffffff" is accepted as a real value, while 4294967295 in base 10 is
        // refused because it looks the same as an overflow.
        for (const char* c = digits; c < end && allF; ++c) allF = *c == 'f' || *c == 'F';
        if (!allF) return REFUSED;
    }
    argument.number = value;
    // Other text after the digits, as in "12x", is NO_MATCH and not REFUSED, so the remaining rows
    // are still tried.
    return onlyBlanksToLineEnd(line, length, at + static_cast<size_t>(end - start)) ? MATCHED : NO_MATCH;
}

// Tries one row on the line.
Match matchRow(const CommandRow& row, const unsigned char* line, size_t length, Argument& argument) {
    size_t textLength = std::strlen(row.text);
    if (length < textLength || std::memcmp(line, row.text, textLength) != 0) return NO_MATCH;
    size_t at = textLength;
    if (row.argument == ARGUMENT_NONE) return onlyBlanksToLineEnd(line, length, at) ? MATCHED : NO_MATCH;
    if (at >= length) return NO_MATCH;
    // A command whose argument is left out altogether is REFUSED, which ends the search at once.
    if (isLineEnd(line[at])) return REFUSED;
    // The blank separates commands that share a beginning: "#*barcode2 ..." also starts with
    // "#*barcode", but the "2" found here sends it on to its own row.
    if (!isBlank(line[at])) return NO_MATCH;
    ++at;
    if (row.argument == ARGUMENT_DECIMAL) return readNumber(line, length, at, 10, argument);
    if (row.argument == ARGUMENT_HEX) return readNumber(line, length, at, 16, argument);
    size_t end = at;
    while (end < length && !isLineEnd(line[end])) {
        // Fires on the 27th character, so 26 are accepted. A checked barcode needs 14 digits, a
        // blank and up to 8 hexadecimal digits, 23 in all.
        if (end - at == MAX_TEXT_ARGUMENT) return REFUSED;
        ++end;
    }
    if (end >= length) return NO_MATCH;
    argument.text.assign(reinterpret_cast<const char*>(line) + at, end - at);
    return MATCHED;
}

}  // namespace

IVRAPairingProtocol::IVRAPairingProtocol(IVRAConditionalAccessInterface* conditionalAccess)
    : m_conditionalAccess(conditionalAccess),
      m_mode1(false),
      m_mode2(false),
      m_stopped(true),
      m_hdcpKeysLoading(false),
      m_hdcpKeysLength(0),
      m_linesHandled(0) {
    std::memset(m_line, 0, sizeof m_line);
}

IVRAPairingProtocol::~IVRAPairingProtocol() { deinitialise(); }

// The modes are only stored here; applyModes() puts them into the table when a line is parsed.
bool IVRAPairingProtocol::initialise(bool mode1, bool mode2) {
    m_mode1 = mode1;
    m_mode2 = mode2;
    return m_mutex.initialise();
}

void IVRAPairingProtocol::terminate() { m_stopped = true; }

void IVRAPairingProtocol::deinitialise() { m_mutex.terminate(); }

// The test lets runProtocol() clear the flag on its way out even when the mutex was never
// initialised.
void IVRAPairingProtocol::setHdcpLoading(bool loading) {
    if (!m_mutex.isInitialised()) return;
    ZidadMutexLock hold(m_mutex);
    m_hdcpKeysLoading = loading;
}

// m_stopped is true from construction until runProtocol() starts, so the answer is false outside a
// run whatever the flag holds.
bool IVRAPairingProtocol::isHdcpKeysDataLoading() {
    if (m_stopped.load() || !m_mutex.isInitialised()) return false;
    ZidadMutexLock hold(m_mutex);
    return m_hdcpKeysLoading;
}

void IVRAPairingProtocol::runProtocol() {
    m_stopped = false;
    while (!m_stopped.load()) {
        std::memset(m_line, 0, sizeof m_line);
        uint32_t count = 0;
        int result = ZAZ_SerialRead(reinterpret_cast<char*>(m_line), LINE_CAPACITY, "\r\n", 0, &count);
        // An incomplete read or one without bytes ends the run; there is no retry.
        if (result != ZAZ_SERIAL_COMPLETE || count == 0) {
            m_stopped = true;
            break;
        }
        parseCommand(m_line, count);
        ++m_linesHandled;
    }
    // Reached by both ways out of the loop, so the loading flag does not outlast the run.
    setHdcpLoading(false);
}

// For text that ends in a null; a null pointer gets length 0 and is dropped by the other overload.
void IVRAPairingProtocol::parseCommand(unsigned char* line) {
    parseCommand(line, line != nullptr ? std::strlen(reinterpret_cast<const char*>(line)) : 0);
}

// Runs before each line and gives the same result when repeated. The second mode is applied last
// and wins: with both set, rows 8 to 10 are enabled and then disabled again, and rows 11 to 16 end
// up enabled. Row 17 is outside both ranges and keeps its state. The changes stay in the shared
// table for later handlers until resetCommandTable() runs.
void IVRAPairingProtocol::applyModes() {
    for (CommandRow& row : s_commands) {
        if (m_mode1 && row.type >= 8 && row.type <= 10) row.disabled = false;
        if (m_mode2 && row.type <= 16) row.disabled = row.type < 11;
    }
}

void IVRAPairingProtocol::parseCommand(const unsigned char* line, size_t length) {
    if (line == nullptr) return;
    applyModes();
    const CommandRow* matched = nullptr;
    Argument argument;
    for (const CommandRow& row : s_commands) {
        if (row.disabled) continue;
        Match match = matchRow(row, line, length, argument);
        // A refusal stops the search, so a bad argument gets one failure reply and no later row
        // sees the line.
        if (match == REFUSED) {
            reply(REPLY_FAILED);
            return;
        }
        if (match == MATCHED) {
            matched = &row;
            break;
        }
    }
    if (matched == nullptr) {
        reply(REPLY_FAILED);
        return;
    }
    switch (matched->type) {
    case HDCP_KEYS_LENGTH:
        // The length goes by value, as receiveHdcpKeys() overwrites the buffer that the command
        // was read into.
        receiveHdcpKeys(static_cast<unsigned>(argument.number));
        break;
    case BARCODE:
        storeBarcode(argument.text.data(), argument.text.size(), true);
        break;
    case BARCODE_WITHOUT_CHECK:
        storeBarcode(argument.text.data(), argument.text.size(), false);
        break;
    case FINISH_DOWNLOAD:
        // No reply is written for this command before the reset.
        ZAZ_HardwareReset();
        break;
    default:
        break;
    }
}

// Announced length, "#OK_", the block with its big-endian CRC-32 in the last four bytes, then the
// keys stored. A block too short to hold its check value is refused before "#OK_".
void IVRAPairingProtocol::receiveHdcpKeys(unsigned length) {
    // The upper bound keeps the announced length within the part of m_line that is cleared and
    // filled below.
    if (length < 4 || length > HDCP_KEYS_CAPACITY) {
        reply(REPLY_FAILED);
        return;
    }
    {
        // The lock covers only the two fields and is released before the serial read, so
        // isHdcpKeysDataLoading() can answer during a long transfer.
        ZidadMutexLock hold(m_mutex);
        m_hdcpKeysLength = length;
        m_hdcpKeysLoading = true;
    }
    reply(REPLY_READY);
    std::memset(m_line, 0, HDCP_KEYS_CAPACITY);
    uint32_t count = 0;
    // No end characters are given, since key bytes may hold any value, CR and LF included; only
    // the count ends the block.
    int result = ZAZ_SerialRead(reinterpret_cast<char*>(m_line), length, nullptr, KEY_BYTE_TIMEOUT_MS, &count);
    const char* answer = REPLY_FAILED;
    if (result == ZAZ_SERIAL_COMPLETE && count == length) {
        // A block of 100 bytes has 96 bytes of keys and its check value at indexes 96 to 99. The
        // bytes 12 34 56 78 there, in hexadecimal, read as 0x12345678.
        unsigned keys = length - 4;
        uint32_t sent = (uint32_t(m_line[keys]) << 24) | (uint32_t(m_line[keys + 1]) << 16) | (uint32_t(m_line[keys + 2]) << 8) |
                        uint32_t(m_line[keys + 3]);
        if (sent != crc32(m_line, keys)) {
            answer = REPLY_CRC;
        } else {
            answer = ZAZ_LoadHDCPKeysByUsingPairingProtocol(m_line, keys) ? REPLY_OK : REPLY_WRITING_FAILED;
        }
    }
    // Clears the keys from the buffer whatever the outcome, before the sender gets its answer.
    std::memset(m_line, 0, HDCP_KEYS_CAPACITY);
    setHdcpLoading(false);
    reply(answer);
}

// "#*barcode": fourteen decimal digits, a blank, and the CRC-32 of the digits' values in
// hexadecimal; "#*barcode2": the first fourteen characters as they are.
void IVRAPairingProtocol::storeBarcode(const char* text, size_t length, bool checked) {
    unsigned char barcode[BARCODE_DIGITS] = {};
    // Without the check, a text shorter than 14 characters is filled up with zero bytes and a
    // longer one is cut.
    std::memcpy(barcode, text, length < BARCODE_DIGITS ? length : BARCODE_DIGITS);
    if (checked) {
        if (length < BARCODE_DIGITS + 1 || text[BARCODE_DIGITS] != ' ') {
            reply(REPLY_FAILED);
            return;
        }
        unsigned char values[BARCODE_DIGITS];
        for (size_t i = 0; i < BARCODE_DIGITS; ++i) {
            // A barcode is digits only: anything else is no barcode at all.
            if (barcode[i] < '0' || barcode[i] > '9') {
                reply(REPLY_FAILED);
                return;
            }
            // The check value is taken over numbers, not characters: "7" counts as the byte 7, not
            // 0x37.
            values[i] = static_cast<unsigned char>(barcode[i] - '0');
        }
        // Takes at most 8 digits, as many as a 32-bit value can have. If nothing follows the
        // blank, strtoul reads no digit and the CRC reply is sent.
        std::string check(text + BARCODE_DIGITS + 1, length - BARCODE_DIGITS - 1 < 8 ? length - BARCODE_DIGITS - 1 : 8);
        char* end = nullptr;
        unsigned long value = std::strtoul(check.c_str(), &end, 16);
        if (end == check.c_str() || value != crc32(values, BARCODE_DIGITS)) {
            reply(REPLY_CRC);
            return;
        }
    }
    // Both forms store the characters as received; the digit values serve only the check.
    reply(ZAZ_LoadBarcodeByUsingPairingProtocol(barcode, BARCODE_DIGITS) ? REPLY_OK : REPLY_WRITING_FAILED);
}

uint32_t IVRAPairingProtocol::crc32(const unsigned char* data, unsigned length) {
    if (length == 0) return 0;
    // The leading "::" selects zlib's function, as the plain name would find this member. The
    // inner call supplies zlib's starting value.
    return static_cast<uint32_t>(::crc32(::crc32(0L, Z_NULL, 0), data, length));
}

// The table has no lock, so this must not run while a handler is parsing a line.
void IVRAPairingProtocol::resetCommandTable() {
    for (size_t i = 0; i < COMMAND_ROWS; ++i) s_commands[i] = kFirstCommands[i];
}
