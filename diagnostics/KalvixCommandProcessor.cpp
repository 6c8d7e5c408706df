#include "diagnostics/KalvixCommandProcessor.h"

#include "diagnostics/AnyKalvixReplyConnection.h"
#include "diagnostics/KeyNameTable.h"
#include "porting/media/zaz_osd.h"
#include "porting/system/zaz_hardware_state.h"
#include "utilities/UString.h"
#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

std::atomic<bool> kalvixer_running{true};

namespace {

const char kCorrupt[] = "Corrupt or wrongly quoted command";

// The server's key names, as runs of consecutive ids.
const KeyNameTable::Run kKeyRuns[] = {
    {512, "zero one two three four five six seven eight nine up down left right select text exit red green yellow blue"},
    {541, "text_pat_mix mix"},
    {533, "stop play pause skipb skipf rewind fforward playpause"},
    {543, "power volume_up volume_down mute program_up program_down tv video audio aux radio services favourites info menu"},
    {591, "media_browser"},
    {558, "subtitle wide epg previous page_up page_down preset pip pipprogramup pipprogramdown pap pip_pap pip_swap pap_swap"},
    {573, "toggle_active_window sleep lang"},
    {579, "record timers playlist teletext_mix teletext_hold teletext_reveal teletext_index teletext_subpage teletext_update"},
    {589, "pc dual"},
    {628, "auto_install_menu install_menu settings_menu service_menu channel_list sources_menu option tools link browser surround"},
    {620, "back"},
    {646, "user_0 user_1 user_2 user_3 user_4 user_5 user_6 user_7 user_8 user_9 user_a user_b user_c user_d user_e user_f"},
    {704, "translation_fit_check"},
};

const KeyNameTable& keyTable() {
    static const KeyNameTable* table = new KeyNameTable(kKeyRuns);
    return *table;
}

typedef void (KalvixCommandProcessor::*Handler)(int argc, const char* const* argv);

struct CommandRow {
    const char* name;
    int fewest;
    int most;
    Handler handler;
};

const CommandRow kHandlers[] = {
    {"version", 1, 1, &KalvixCommandProcessor::version},
    {"help", 0, 1, &KalvixCommandProcessor::help},
    {"grab", 1, 2, &KalvixCommandProcessor::grab},
    {"key", 1, 1, &KalvixCommandProcessor::key},
    {"listkeys", 0, 0, &KalvixCommandProcessor::listkeys},
    {"testtool", 1, 3, &KalvixCommandProcessor::testtool},
    {"exit", 0, 0, &KalvixCommandProcessor::exit},
    {"pid", 0, 0, &KalvixCommandProcessor::pid},
    {nullptr, 0, 0, nullptr},
};

const char* const kProtocolHelp[] = {
    "Command syntax:  <command> [\" '\" <argument> \"'\" ...]",
    "I.e. a command, a space, then one or more single-quoted args",
    "If an argument contains an embedded single quote (\"'\"), replace",
    "it with two single quotes.  (E.g. 'Wrenk''s argument').",
    "The protocol is case sensetive - use only lower case.",
    "",
    "Responses: Zero or more \"INFO: \" <message> lines, followed",
    "by one \"NACK: \" <reason> (failure) or \"ACK\" (success) line.",
};

const char* const kGeneralHelp[] = {
    "Tarnwick Kalvix server",
    "Use \"help 'protocol'\" for help on the protocol - type the single-quotes",
    "Known commands:",
    "  grab '<filename>' '<osd_plane_index>' - grab a screenshot to the specified file",
    "  key '<key>'  - send a key to Solvane.  Use the names from",
    "               zaz_keypress_id, e.g. 'zero', 'red', 'volume_up'.",
    "  version '1'  - set to protocol version 1 (the only supported version)",
    "  version '<unsupported version>' - will fail gracefully",
    "  listkeys",
};

// The test console commands that erase stored data or restart the box.
const char* const kErasingOrRestarting[] = {"NVDS_DEL", "RM", "DRM", "RESET", "reboot"};

// The leading decimal digits of the text as a number (none reads as 0).
unsigned leadingNumber(const char* text) {
    unsigned value = 0;
    for (const char* at = text; *at >= '0' && *at <= '9'; ++at) {
        if (value > 100000000u) break;  // no OSD has that many planes; stop before overflowing
        value = value * 10 + static_cast<unsigned>(*at - '0');
    }
    return value;
}

}  // namespace

char* testtool_helper(const char* text) {
    if (text == nullptr) return nullptr;
    size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(length));
    if (copy != nullptr) std::memcpy(copy, text, length);
    return copy;
}

void KalvixCommandProcessor::processLine(char* line) {
    if (line[0] == '\0') {
        sendNack("Empty line - try \"help\" for help");
        return;
    }
    const char* argv[MAX_ARGUMENTS + 1] = {};
    char* space = std::strchr(line, ' ');
    if (space == nullptr) {
        processCommand(line, argv);
        return;
    }
    *space = '\0';
    char* at = space + 1;
    if (*at != '\'') {
        sendNack(kCorrupt);
        return;
    }
    int argc = 0;
    while (true) {
        if (argc == MAX_ARGUMENTS) {
            sendNack("Too many command arguments");
            return;
        }
        // at is the opening quote: the argument runs to the next lone quote; '' is one quote.
        char* start = at + 1;
        char* write = start;
        char* read = start;
        while (true) {
            if (*read == '\0') {
                sendNack(kCorrupt);
                return;
            }
            if (*read == '\'') {
                if (read[1] == '\'') {
                    *write++ = '\'';
                    read += 2;
                    continue;
                }
                break;
            }
            *write++ = *read++;
        }
        char* after = read + 1;
        *write = '\0';
        argv[argc++] = start;
        if (*after == '\0') break;
        if (after[0] != ' ' || after[1] != '\'') {
            sendNack(kCorrupt);
            return;
        }
        at = after + 1;
    }
    processCommand(line, argv);
}

void KalvixCommandProcessor::processCommand(const char* name, const char* const* argv) {
    int argc = 0;
    while (argv[argc] != nullptr) ++argc;
    for (const CommandRow* row = kHandlers; row->name != nullptr; ++row) {
        if (std::strcmp(row->name, name) != 0) continue;
        if (argc < row->fewest || argc > row->most) {
            char reason[96];
            if (row->fewest == row->most) {
                std::snprintf(reason, sizeof reason, "Wrong number of arguments (%d) - need exactly %d", argc, row->fewest);
            } else {
                std::snprintf(reason, sizeof reason, "Wrong number of arguments (%d) - need %d to %d", argc, row->fewest, row->most);
            }
            sendNack(reason);
            return;
        }
        (this->*(row->handler))(argc, argv);
        return;
    }
    sendNack("Unknown command");
}

void KalvixCommandProcessor::sendInfo(const UString& text) {
    std::string line = "INFO: ";
    line.append(reinterpret_cast<const char*>(text.byteArray()), text.byteLength());
    line += '\n';
    m_connection.sendReply(UString(line.data(), static_cast<unsigned>(line.size())));
}

void KalvixCommandProcessor::sendAck() { m_connection.sendReply(UString("ACK\n")); }

void KalvixCommandProcessor::sendNack(const UString& reason) {
    std::string line = "NACK: ";
    line.append(reinterpret_cast<const char*>(reason.byteArray()), reason.byteLength());
    line += '\n';
    m_connection.sendReply(UString(line.data(), static_cast<unsigned>(line.size())));
}

ZAZ_keypressId KalvixCommandProcessor::keyByName(const char* name) { return keyTable().first(name); }

unsigned KalvixCommandProcessor::keyCount() { return static_cast<unsigned>(keyTable().size()); }

const char* KalvixCommandProcessor::keyName(unsigned row) { return row < keyCount() ? keyTable().row(row).name.c_str() : nullptr; }

void KalvixCommandProcessor::version(int, const char* const* argv) {
    if (std::strcmp(argv[0], "1") == 0) {
        sendAck();
    } else {
        sendNack("Version not supported");
    }
}

void KalvixCommandProcessor::help(int argc, const char* const* argv) {
    if (argc == 1 && std::strcmp(argv[0], "protocol") == 0) {
        for (const char* line : kProtocolHelp) sendInfo(line);
    } else {
        for (const char* line : kGeneralHelp) sendInfo(line);
    }
    sendAck();
}

// The reply is the data block alone: no ACK, and nothing at all for a plane that cannot be grabbed.
void KalvixCommandProcessor::grab(int, const char* const* argv) {
    uint32_t size = 0;
    uint8_t* image = ZAZ_OsdGrabScreenBMP(leadingNumber(argv[0]), &size);
    if (image == nullptr) return;
    m_connection.sendData(reinterpret_cast<const char*>(image), size);
    std::free(image);
}

void KalvixCommandProcessor::key(int, const char* const* argv) {
    ZAZ_keypressId id = keyByName(argv[0]);
    if (id < 0) {
        sendNack("Not a recognised key");
        return;
    }
    ZAZ_CallKeyPressFunction(id);
    sendAck();
}

void KalvixCommandProcessor::listkeys(int, const char* const*) {
    for (const KeyNameTable::Row& row : keyTable().rows()) sendInfo(row.name.c_str());
    sendAck();
}

// The console command runs on this thread after the ACK; its output goes to the debug output. The
// record and its copies are freed once it has run.
bool KalvixCommandProcessor::erasesOrRestarts(const char* consoleCommand) {
    for (const char* name : kErasingOrRestarting) {
        if (std::strcmp(name, consoleCommand) == 0) return true;
    }
    return false;
}

bool KalvixCommandProcessor::allowedToEraseOrRestart() {
    if (m_mayEraseOrRestart) return true;
    sendNack("Not allowed from this address");
    return false;
}

void KalvixCommandProcessor::testtool(int argc, const char* const* argv) {
    if (erasesOrRestarts(argv[0]) && !allowedToEraseOrRestart()) return;
    char** record = static_cast<char**>(std::calloc(4, sizeof(char*)));
    bool complete = record != nullptr;
    for (int i = 0; complete && i < argc; ++i) {
        record[i] = testtool_helper(argv[i]);
        complete = record[i] != nullptr;
    }
    if (!complete) {
        if (record != nullptr) {
            for (int i = 0; i < 3; ++i) std::free(record[i]);
            std::free(record);
        }
        sendNack("Out of memory");
        return;
    }
    sendAck();
    ZIDAD_RunTestToolCommand(record);
    for (int i = 0; i < 3; ++i) std::free(record[i]);
    std::free(record);
}

void KalvixCommandProcessor::exit(int, const char* const*) {
    if (!allowedToEraseOrRestart()) return;
    sendAck();
    KalvixerExitCommandRecieved();
    kalvixer_running = false;
}

void KalvixCommandProcessor::pid(int, const char* const*) {
    char text[20];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(getpid()));
    sendInfo(text);
    sendAck();
}
