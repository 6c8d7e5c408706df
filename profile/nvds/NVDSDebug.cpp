// The data store's console commands: "NVDS_SIZE" shows what each client holds, "NVDS_DEL"
// deletes the keys of a client or of all clients, "NVDS_DUMP" prints a client's value of key 0.
#include "profile/nvds/NVDS.h"

#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

static QuoltTracer s_tracer("nvds_debug", false);

namespace {

std::atomic<bool> s_registered(false);

// "NVDS_SIZE all" or "NVDS_SIZE <client>": one line per client.
void memoryUsageCommand(void* argument) {
    const ZIDAD_DebugStringIntParam* param = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    ArrayOfClientDetails details;
    NVDebugMemoryUsage(param != nullptr ? param->text : nullptr, details);
    uint32_t keys = 0, storage = 0, values = 0;
    for (const ClientDetails& d : details) {
        trace_output(&s_tracer, 0, 1, 0,
                     trace_string("client %5u: %6u keys, %8u bytes stored, %8u bytes of values\n",
                                  static_cast<unsigned>(d.client), d.keys, d.storageBytes, d.valueBytes));
        keys += d.keys;
        storage += d.storageBytes;
        values += d.valueBytes;
    }
    trace_output(&s_tracer, 0, 1, 0,
                 trace_string("%u clients: %u keys, %u bytes stored, %u bytes of values\n", details.size(), keys,
                              storage, values));
}

// "NVDS_DEL all" or "NVDS_DEL <client>".
void deleteCommand(void* argument) {
    const ZIDAD_DebugStringIntParam* param = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    if (param != nullptr) NVDebugDelete(param->text);
}

// "NVDS_DUMP <client>": the value of key 0 in hexadecimal on one line ("none" when absent).
void dumpCommand(void* argument) {
    const ZIDAD_DebugStringIntParam* param = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    if (param == nullptr || param->text == nullptr) return;
    char* end = nullptr;
    const unsigned long client = std::strtoul(param->text, &end, 10);
    if (end == param->text || client > 0xFFFF) return;
    uint32_t size = 0;
    if (!NVDS_ValueSize(static_cast<uint16_t>(client), 0, size) || size > 65536) {
        trace_output(&s_tracer, 0, 1, 0, trace_string("client %lu key 0: none\n", client));
        return;
    }
    std::vector<unsigned char> bytes(size);
    if (size > 0 && !NVDS_ReadValue(static_cast<uint16_t>(client), 0, 0, size, bytes.data())) return;
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    trace_output(&s_tracer, 0, 1, 0, trace_string("client %lu key 0: %u bytes %s\n", client, size, hex.c_str()));
}

}  // namespace

void NVRegisterTestToolCommands() {
    if (s_registered.exchange(true)) return;
    ZIDAD_RegisterCommand("NVDS_SIZE", "Memory usage of a client (or \"all\" clients)", memoryUsageCommand,
                          ZIDAD_DEBUG_PARAM_STRING_INT);
    ZIDAD_RegisterCommand("NVDS_DEL", "Delete all memory usage of a client (or \"all\" clients)", deleteCommand,
                          ZIDAD_DEBUG_PARAM_STRING_INT);
    ZIDAD_RegisterCommand("NVDS_DUMP", "The value of key 0 of a client, in hexadecimal", dumpCommand, ZIDAD_DEBUG_PARAM_STRING_INT);
}
