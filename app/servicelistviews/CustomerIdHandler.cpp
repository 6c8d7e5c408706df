/*
 * Looks up one customer by reading a tagged text file from the top at each call; nothing is
 * cached, so an edit to the file shows at the next lookup. The fields are gathered in a local
 * entry and reach the caller only once the id has been found.
 */
#include "app/servicelistviews/CustomerIdHandler.h"

#include "utilities/os/quolt_root.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

const char kTablePath[] = "/root/customers.cfg";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value after a tag: leading blanks and one '=' skipped, trailing blanks dropped.
std::string valueAfter(const std::string& line, size_t start) {
    // For " = 0x4D2 " after the tag this returns "0x4D2"; only the first '=' is skipped, a second
    // one would stay in the value.
    size_t from = start;
    while (from < line.size() && isBlank(line[from])) ++from;
    if (from < line.size() && line[from] == '=') ++from;
    while (from < line.size() && isBlank(line[from])) ++from;
    size_t to = line.size();
    while (to > from && isBlank(line[to - 1])) --to;
    return line.substr(from, to - from);
}

// A customer id: decimal, or hexadecimal with 0x; the whole value must be the number.
bool readId(const std::string& text, unsigned& id) {
    // strtoul takes a sign and would wrap "-1" to a huge number, so signs are refused first.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // Without the prefix the base is fixed at 10, so "010" reads as 10 and not as octal 8.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, hex ? 16 : 10);
    // unsigned long can be wider than 32 bits, so the range is checked before the narrowing cast.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value > 0xFFFFFFFFul) return false;
    id = static_cast<unsigned>(value);
    return true;
}

}  // namespace

CustomerIdHandler::CustomerIdHandler() : m_path(quoltRootPath(kTablePath)) {}

bool CustomerIdHandler::findCustomerFromId(unsigned id, CustomerConfigurationEntry& entry) const {
    std::ifstream file(m_path);
    if (!file) return false;
    struct Field {
        const char* tag;
        UString CustomerConfigurationEntry::*member;
    };
    // The closing bracket is part of each tag, so "[PORTAL]" does not match a "[PORTAL_UA]" line
    // and the order here is free.
    static const Field kFields[] = {{"[NAME]", &CustomerConfigurationEntry::name},
                                    {"[PORTAL]", &CustomerConfigurationEntry::portal},
                                    {"[PORTAL_UA]", &CustomerConfigurationEntry::portalUserAgent},
                                    {"[CERTIFICATE]", &CustomerConfigurationEntry::certificate},
                                    {"[IPLAYER_UA]", &CustomerConfigurationEntry::iPlayerUserAgent}};
    static const char kIdTag[] = "[CID]";
    CustomerConfigurationEntry found;
    bool inEntry = false;
    std::string line;
    while (std::getline(file, line)) {
        size_t start = 0;
        while (start < line.size() && isBlank(line[start])) ++start;
        if (line.compare(start, sizeof kIdTag - 1, kIdTag) == 0) {
            if (inEntry) break;  // the wanted entry ends where the next one starts
            unsigned entryId = 0;
            inEntry = readId(valueAfter(line, start + sizeof kIdTag - 1), entryId) && entryId == id;
            if (inEntry) found.id = entryId;
            continue;
        }
        if (!inEntry) continue;
        for (const Field& f : kFields) {
            const size_t length = std::strlen(f.tag);
            if (line.compare(start, length, f.tag) == 0) {
                const std::string value = valueAfter(line, start + length);
                found.*(f.member) = UString(value.data(), static_cast<unsigned>(value.size()));
                break;
            }
        }
    }
    // Reaching the end of the file inside the wanted entry leaves inEntry true, so the last
    // customer is found too.
    if (!inEntry) return false;
    entry = found;
    return true;
}
