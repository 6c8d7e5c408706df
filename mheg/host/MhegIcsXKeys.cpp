/*
 * Keeps the decryption keys that response headers or key files give for a stream's PIDs, and the
 * URL of such a key file. A header parser matches the line's name and passes the value on: key
 * text goes through parse(), which decodes each group with unbase64() and hands it to
 * takeOwnership(), while a URL goes to write(). Each store guards its members with its own lock,
 * which initialise() makes ready.
 */
#include "mheg/host/MhegIcsXKeys.h"

#include "utilities/QuoltTracer.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

static QuoltTracer s_tracer("mheg_ics_xkeys_header", false);

// ---- MhegIcsXKeys ----

void MhegIcsXKeys::destroy() {
    if (!m_lock.isInitialised()) return;
    {
        // The inner block releases the lock before terminate() ends it; otherwise hold would
        // unlock a mutex that is already gone.
        ZidadMutexLock hold(m_lock);
        m_entries.clear();
    }
    m_lock.terminate();
}

bool MhegIcsXKeys::isAvailable() const {
    ZidadMutexLock hold(m_lock);
    return !m_entries.empty();
}

bool MhegIcsXKeys::isValid(int pid) const {
    ZidadMutexLock hold(m_lock);
    for (const XData& entry : m_entries)
        if (entry.valid && (pid == -1 || entry.pid == pid)) return true;
    return false;
}

void MhegIcsXKeys::prepareForNewKeyData() {
    ZidadMutexLock hold(m_lock);
    // Sets a flag and no more: the held entries stay readable until takeOwnership() stores the
    // first new one, and text without a complete group leaves them in place.
    m_replace = true;
}

void MhegIcsXKeys::takeOwnership(XData& entry, int priority) {
    ZidadMutexLock hold(m_lock);
    if (m_replace) {
        m_entries.clear();
        m_replace = false;
    }
    m_entries.push_back(std::move(entry));
    m_priority = priority;
    // Moved-from strings have unspecified contents, and pid and valid would keep their old values,
    // so the caller's entry is reset to an empty one.
    entry = XData();
}

int MhegIcsXKeys::getPriority() const {
    ZidadMutexLock hold(m_lock);
    return m_priority;
}

void MhegIcsXKeys::clearXKeyList() {
    ZidadMutexLock hold(m_lock);
    m_entries.clear();
}

int MhegIcsXKeys::numberOfPids() const {
    ZidadMutexLock hold(m_lock);
    return static_cast<int>(m_entries.size());
}

bool MhegIcsXKeys::getPids(int* pids) const {
    if (pids == nullptr) return false;
    ZidadMutexLock hold(m_lock);
    for (size_t i = 0; i < m_entries.size(); ++i) pids[i] = m_entries[i].pid;
    return !m_entries.empty();
}

bool MhegIcsXKeys::copyKeys(std::vector<int>& pids, std::string& iv, std::string& oddKey, std::string& evenKey) const {
    ZidadMutexLock hold(m_lock);
    // The first entry alone has to be valid, since its keys are the ones copied; on false the
    // outputs are left as they were.
    if (m_entries.empty() || !m_entries.front().valid) return false;
    pids.clear();
    for (const XData& entry : m_entries) pids.push_back(entry.pid);
    iv = m_entries.front().iv;
    oddKey = m_entries.front().oddKey;
    evenKey = m_entries.front().evenKey;
    return true;
}

// field selects which string is handed out, so the three getters below share one search. The first
// entry of the PID decides: if it is not valid the result is false, with bytes and length
// untouched.
bool MhegIcsXKeys::get(int pid, std::string XData::*field, const char** bytes, int* length) const {
    if (bytes == nullptr || length == nullptr) return false;
    ZidadMutexLock hold(m_lock);
    for (const XData& entry : m_entries) {
        if (entry.pid != pid) continue;
        if (!entry.valid) return false;
        *bytes = (entry.*field).data();
        *length = static_cast<int>((entry.*field).size());
        return true;
    }
    return false;
}

bool MhegIcsXKeys::getIV(int pid, const char** bytes, int* length) const { return get(pid, &XData::iv, bytes, length); }
bool MhegIcsXKeys::getEvenKey(int pid, const char** bytes, int* length) const { return get(pid, &XData::evenKey, bytes, length); }
bool MhegIcsXKeys::getOddKey(int pid, const char** bytes, int* length) const { return get(pid, &XData::oddKey, bytes, length); }

// ---- base64 ----

// OpenSSL decodes; what it would let through is refused here first: its decoder trims white
// space at both ends and reads "=" anywhere as zero bits, where a key field has white space only
// after it and its "=" fill (at most two) only at its end.
int unbase64(const char* text, int length, unsigned char* out) {
    if (out == nullptr || text == nullptr || length <= 0) return 0;
    // The line end (and any white space) after the last field is not part of the value.
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) --length;
    if (length == 0 || length % 4 != 0) return 0;
    int fill = 0;
    while (fill < 2 && text[length - 1 - fill] == '=') ++fill;
    for (int i = 0; i < length - fill; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!alphabet) return 0;
    }
    // EVP_DecodeBlock() makes three bytes of every four characters and counts the fill as zero
    // bytes: 24 characters ending in "==" give 18, less a fill of 2 makes a 16-byte key. The extra
    // zero bytes are written too, so out needs room for more than the returned count.
    int made = EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(text), length);
    return made < 0 ? 0 : made - fill;
}

// ---- MhegIcsXKeysParser ----

bool MhegIcsXKeysParser::parse(MhegIcsXKeys& keys, const char* text, int priority) {
    if (text == nullptr) return false;
    const char* position = text;
    while (*position != '\0') {
        MhegIcsXKeys::XData entry;
        entry.pid = static_cast<int>(std::strtol(position, nullptr, 10));
        const char* colon = std::strchr(position, ':');
        if (colon == nullptr) {
            // Only white space (the line end) after the last group ends the text cleanly.
            while (*position != '\0' && std::isspace(static_cast<unsigned char>(*position))) ++position;
            if (*position == '\0') break;
            return false;
        }
        position = colon + 1;
        std::string* fields[3] = {&entry.iv, &entry.oddKey, &entry.evenKey};
        int decoded = 0;
        // decoded advances only when a field decodes, so a skipped field leaves its slot to the
        // next one: with an empty field right after the PID, the field behind it becomes the IV.
        while (decoded < 3) {
            if (*position == '\0') return false;  // the partial entry is dropped
            const char* end = std::strchr(position, ':');
            int length = end != nullptr ? static_cast<int>(end - position) : static_cast<int>(std::strlen(position));
            if (length > 0) {
                std::vector<unsigned char> bytes(static_cast<size_t>(length));
                int made = unbase64(position, length, bytes.data());
                if (made > 0) fields[decoded++]->assign(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(made));
            }
            position += length;
            if (*position == ':') ++position;
            else if (decoded < 3) return false;
        }
        // A field that decodes to another length still fills its slot. The entry is then stored as
        // not valid: getPids() lists its PID, but the key getters refuse it.
        entry.valid = entry.iv.size() == MhegIcsXKeys::kKeyLength && entry.oddKey.size() == MhegIcsXKeys::kKeyLength &&
                      entry.evenKey.size() == MhegIcsXKeys::kKeyLength;
        trace_output(&s_tracer, 4, 1, 0, trace_string("keys of PID %d %s\n", entry.pid, entry.valid ? "valid" : "not valid"));
        // Storing happens group by group, so groups already taken stay in the store when a later
        // one makes the parse fail.
        keys.takeOwnership(entry, priority);
    }
    return keys.isAvailable();
}

const char* mhegIcsHeaderValue(const char* line, const char* name) {
    if (line == nullptr || name == nullptr) return nullptr;
    size_t length = std::strlen(name);
    // The comparison covers just the name's length, so the colon test is what refuses a longer
    // name such as "X-KeysOld". After a match, line[length] is at worst the terminator.
    if (strncasecmp(line, name, length) != 0 || line[length] != ':') return nullptr;
    const char* value = line + length + 1;
    while (*value == ' ' || *value == '\t') ++value;
    return value;
}

bool MhegIcsXKeysHeaderParser::parseHeader(const char* line, int priority) {
    const char* value = mhegIcsHeaderValue(line, "X-Keys");
    if (value == nullptr) return false;
    // Armed for each matching line, so a later line's entries replace those of an earlier one;
    // parse() without this call appends to the held entries.
    m_keys.prepareForNewKeyData();
    return m_parser.parse(m_keys, value, priority);
}

// ---- MhegIcsXKeyLocation ----

void MhegIcsXKeyLocation::write(const char* text, int priority) {
    if (text == nullptr) return;
    // Trimmed so that the header's line end does not become part of the URL; white space alone
    // leaves it empty, which isAvailable() reports as false.
    std::string url(text);
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.back()))) url.pop_back();
    ZidadMutexLock hold(m_lock);
    m_url = url;
    m_priority = priority;
}

bool MhegIcsXKeyLocation::isAvailable() const {
    ZidadMutexLock hold(m_lock);
    return !m_url.empty();
}

std::string MhegIcsXKeyLocation::getUrl() const {
    ZidadMutexLock hold(m_lock);
    return m_url;
}

int MhegIcsXKeyLocation::getPriority() const {
    ZidadMutexLock hold(m_lock);
    return m_priority;
}

void MhegIcsXKeyLocation::clear() {
    ZidadMutexLock hold(m_lock);
    m_url.clear();
}

bool MhegIcsXKeyLocationHeaderParser::parseHeader(const char* line, int priority) {
    const char* value = mhegIcsHeaderValue(line, "X-KeyLocation");
    if (value == nullptr) return false;
    m_location.write(value, priority);
    return true;
}
