#include "profile/ROMProfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

uint32_t word(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }

uint32_t entryHash(const ROMProfileVariant* e) { return word(bytes(e) + 0); }
unsigned entryKind(const ROMProfileVariant* e) { return bytes(e)[4]; }
uint32_t entryCount(const ROMProfileVariant* e) { return word(bytes(e) + 8); }
uint32_t entryValue(const ROMProfileVariant* e) { return word(bytes(e) + 12); }
uint32_t entryNameOffset(const ROMProfileVariant* e) { return word(bytes(e) + 16); }

const ROMProfileVariant* entryAt(const ROMProfileVariant* e, uint64_t steps) {
    return reinterpret_cast<const ROMProfileVariant*>(bytes(e) + steps * ROMProfile::ENTRY_SIZE);
}

bool refuse(char* reason, size_t reasonSize, const char* format, ...) __attribute__((format(printf, 3, 4)));

bool refuse(char* reason, size_t reasonSize, const char* format, ...) {
    if (reason != nullptr && reasonSize > 0) {
        va_list args;
        va_start(args, format);
        vsnprintf(reason, reasonSize, format, args);
        va_end(args);
    }
    return false;
}

}  // namespace

ROMProfile::ROMProfile(ROMProfileHeader* image, bool copy)
    : m_image(image), m_working(image), m_root(nullptr), m_offsetBase(nullptr), m_copy(copy), m_length(0),
      m_lengthKnown(false) {
    m_sectionName[0] = '\0';
    m_reason[0] = '\0';
}

ROMProfile::ROMProfile(ROMProfileHeader* image, unsigned long length, bool copy)
    : m_image(image), m_working(image), m_root(nullptr), m_offsetBase(nullptr), m_copy(copy), m_length(length),
      m_lengthKnown(true) {
    m_sectionName[0] = '\0';
    m_reason[0] = '\0';
}

ROMProfile::~ROMProfile() {
    if (m_copy && m_working != m_image) free(m_working);
    free(m_image);
}

// The name hash that the image stores for every entry instead of comparing names.
uint32_t ROMProfile::getUniqueID(const char* name, size_t length) {
    uint32_t h = (static_cast<uint32_t>(length) << 6) ^ 0xF1D3B597u;
    uint32_t sum = 0;
    uint32_t shifter = 0;
    int previous = 0;
    for (size_t i = 0; i < length; ++i) {
        int c = static_cast<signed char>(name[i]);
        uint32_t uc = static_cast<uint32_t>(c);
        uint32_t t = ((h + 2u * ~static_cast<uint32_t>(previous)) ^ (sum << 9)) + (uc << 17);
        t ^= shifter;
        unsigned s1 = static_cast<unsigned>(c % 3) & 31u;
        t = t + (t << s1);
        unsigned s2 = static_cast<unsigned>(previous % 5) & 31u;
        h = t + (t >> s2);
        sum += uc;
        shifter = (shifter << 8) + uc;
        previous = c;
    }
    return h;
}

uint32_t ROMProfile::getUniqueID(const char* name) { return getUniqueID(name, name != nullptr ? strlen(name) : 0); }

bool ROMProfile::checkDataIntegrity(const ROMProfileHeader* image) {
    return image != nullptr && word(&image->magic) == MAGIC;
}

bool ROMProfile::validateImage(const uint8_t* image, unsigned long length, bool lengthKnown, bool fromFile,
                               char* reason, size_t reasonSize) {
    const uint64_t minimum = HEADER_SIZE + ENTRY_SIZE;
    if (image == nullptr) return refuse(reason, reasonSize, "no image");
    if (lengthKnown && length < minimum)
        return refuse(reason, reasonSize, "image of %lu bytes is shorter than its header and root entry (%u bytes)",
                      length, static_cast<unsigned>(minimum));
    uint32_t magic = word(image);
    if (magic != MAGIC)
        return refuse(reason, reasonSize, "bad magic 0x%08X, not an \"EFSL\" profile image", magic);
    uint32_t total = word(image + 8);
    if (total < minimum)
        return refuse(reason, reasonSize, "total size %u is smaller than the header and root entry (%u bytes)", total,
                      static_cast<unsigned>(minimum));
    if (lengthKnown && total > length)
        return refuse(reason, reasonSize, "total size %u is larger than the %lu bytes loaded (truncated image)", total,
                      length);
    if (memchr(image + 16, '\0', NAME_SIZE) == nullptr)
        return refuse(reason, reasonSize, "profile name is not terminated within its 16 bytes");
    bool offsets = word(image + 32) == 0;
    if (!offsets && fromFile)
        return refuse(reason, reasonSize, "absolute addressing (flag 0x%08X) is not accepted from a file",
                      word(image + 32));

    const ROMProfileVariant* root = reinterpret_cast<const ROMProfileVariant*>(image + HEADER_SIZE);
    if (entryKind(root) != PROFILE_ITEM_SECTION)
        return refuse(reason, reasonSize, "root entry has kind %u, not a section", entryKind(root));
    uint64_t entriesAfterRoot = (total - minimum) / ENTRY_SIZE;
    uint32_t n = entryCount(root);
    if (n > entriesAfterRoot)
        return refuse(reason, reasonSize, "root count %u runs past the %llu entries that fit in %u bytes", n,
                      static_cast<unsigned long long>(entriesAfterRoot), total);

    // Pre-order walk: every section's subtree must end inside its parent's.
    std::vector<uint64_t> ends;
    ends.push_back(n);
    for (uint64_t i = 1; i <= n; ++i) {
        while (i > ends.back()) ends.pop_back();
        const ROMProfileVariant* e = entryAt(root, i);
        unsigned kind = entryKind(e);
        uint32_t count = entryCount(e);
        if (kind == PROFILE_ITEM_SECTION) {
            if (i + count > ends.back())
                return refuse(reason, reasonSize, "entry %llu: section count %u runs past its parent section",
                              static_cast<unsigned long long>(i), count);
            ends.push_back(i + count);
        } else if (profileItemIsBytes(kind)) {
            if (offsets && static_cast<uint64_t>(entryValue(e)) + count > total)
                return refuse(reason, reasonSize,
                              "entry %llu: value of %u bytes at offset %u lies outside the %u-byte image",
                              static_cast<unsigned long long>(i), count, entryValue(e), total);
        } else if (kind != PROFILE_ITEM_NUMBER) {
            return refuse(reason, reasonSize, "entry %llu: unknown kind %u", static_cast<unsigned long long>(i), kind);
        }
        if (offsets) {
            uint32_t name = entryNameOffset(e);
            if (name >= total)
                return refuse(reason, reasonSize, "entry %llu: name offset %u lies outside the %u-byte image",
                              static_cast<unsigned long long>(i), name, total);
            if (memchr(image + name, '\0', total - name) == nullptr)
                return refuse(reason, reasonSize, "entry %llu: name at offset %u is not terminated inside the image",
                              static_cast<unsigned long long>(i), name);
        }
    }
    return true;
}

// Checks the image and prepares it for reading; a refused image leaves the profile unusable.
bool ROMProfile::initialize() {
    m_root = nullptr;
    m_offsetBase = nullptr;
    m_reason[0] = '\0';
    const uint8_t* image = reinterpret_cast<const uint8_t*>(m_image);
    if (!validateImage(image, m_length, m_lengthKnown, m_lengthKnown, m_reason, sizeof m_reason)) return false;
    uint32_t total = word(image + 8);
    if (m_copy) {
        if (m_working == m_image) {
            void* copy = malloc(total);
            if (copy == nullptr) {
                snprintf(m_reason, sizeof m_reason, "no memory for a copy of %u bytes", total);
                return false;
            }
            memcpy(copy, m_image, total);
            m_working = static_cast<ROMProfileHeader*>(copy);
        }
    }
    const uint8_t* working = reinterpret_cast<const uint8_t*>(m_working);
    m_offsetBase = word(working + 32) == 0 ? working : nullptr;
    m_root = reinterpret_cast<const ROMProfileVariant*>(working + HEADER_SIZE);
    return true;
}

const char* ROMProfile::getName() { return m_root != nullptr ? m_working->name : ""; }

unsigned ROMProfile::getDataSize() { return m_root != nullptr ? word(&m_working->totalSize) : 0; }

unsigned ROMProfile::copyData(uint8_t*) { return 0; }

AnyProfile* ROMProfile::clone() { return nullptr; }

const uint8_t* ROMProfile::address(uint32_t offsetOrAddress) const {
    if (m_offsetBase != nullptr) return m_offsetBase + offsetOrAddress;
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(offsetOrAddress));
}

const ROMProfileVariant* ROMProfile::findChild(const ROMProfileVariant* section, uint32_t hash,
                                               bool wantSection) const {
    if (section == nullptr) return nullptr;
    uint64_t n = entryCount(section);
    uint64_t i = 1;
    while (i <= n) {
        const ROMProfileVariant* e = entryAt(section, i);
        bool isSection = entryKind(e) == PROFILE_ITEM_SECTION;
        if (isSection == wantSection && entryHash(e) == hash) return e;
        i += isSection ? static_cast<uint64_t>(entryCount(e)) + 1 : 1;
    }
    return nullptr;
}

const ROMProfileVariant* ROMProfile::findValue(const ROMProfileVariant* section, const char* name) const {
    if (section == nullptr || name == nullptr) return nullptr;
    return findChild(section, getUniqueID(name), false);
}

const ROMProfileVariant* ROMProfile::findSubSection(const ROMProfileVariant* section, const char* name) const {
    if (section == nullptr || name == nullptr) return nullptr;
    return findChild(section, getUniqueID(name), true);
}

ProfileSection ROMProfile::openSection(const char* path) { return openSection(m_root, path); }

// Walks a path of section names separated by "/" from parent; empty components are skipped.
ProfileSection ROMProfile::openSection(ProfileSection parent, const char* path) {
    if (parent == nullptr) return nullptr;
    if (path == nullptr) path = "";
    {
        std::lock_guard<std::mutex> guard(m_sectionNameLock);
        size_t n = strnlen(path, SECTION_NAME_SIZE - 1);
        memcpy(m_sectionName, path, n);
        m_sectionName[n] = '\0';
    }
    const ROMProfileVariant* current = static_cast<const ROMProfileVariant*>(parent);
    const char* p = path;
    while (*p != '\0') {
        const char* slash = strchr(p, '/');
        size_t length = slash != nullptr ? static_cast<size_t>(slash - p) : strlen(p);
        if (length > 0) {
            current = findChild(current, getUniqueID(p, length), true);
            if (current == nullptr) return nullptr;
        }
        p += length;
        if (*p == '/') ++p;
    }
    return current;
}

const char* ROMProfile::sectionName() { return m_sectionName; }

bool ROMProfile::closeSection(ProfileSection section) {
    std::lock_guard<std::mutex> guard(m_sectionNameLock);
    m_sectionName[0] = '\0';
    return section != nullptr;
}

bool ROMProfile::readValue(ProfileSection section, const char* key, uint32_t& out, uint32_t defaultValue) {
    out = defaultValue;
    const ROMProfileVariant* e = findValue(static_cast<const ROMProfileVariant*>(section), key);
    if (e == nullptr || entryKind(e) != PROFILE_ITEM_NUMBER) return false;
    out = entryValue(e);
    return true;
}

bool ROMProfile::readValue(ProfileSection section, const char* key, void* dst, unsigned dstSize) {
    const ROMProfileVariant* e = findValue(static_cast<const ROMProfileVariant*>(section), key);
    if (e == nullptr || !profileItemIsBytes(entryKind(e))) return false;
    uint32_t length = entryCount(e);
    if (dst == nullptr || dstSize < length) return false;
    if (length > 0) memcpy(dst, address(entryValue(e)), length);
    return true;
}

unsigned ROMProfile::getValueLength(ProfileSection section, const char* key) {
    const ROMProfileVariant* e = findValue(static_cast<const ROMProfileVariant*>(section), key);
    return e != nullptr ? entryCount(e) : 0;
}

bool ROMProfile::enumSubSections(ProfileSection section, unsigned index, char* name, unsigned nameSize) {
    const ROMProfileVariant* s = static_cast<const ROMProfileVariant*>(section);
    if (s == nullptr) return false;
    uint64_t n = entryCount(s);
    unsigned seen = 0;
    for (uint64_t i = 1; i <= n;) {
        const ROMProfileVariant* e = entryAt(s, i);
        if (entryKind(e) == PROFILE_ITEM_SECTION) {
            if (seen == index) {
                const char* text = reinterpret_cast<const char*>(address(entryNameOffset(e)));
                size_t length = strlen(text);
                if (name == nullptr || length >= nameSize) return false;
                memcpy(name, text, length + 1);
                return true;
            }
            ++seen;
            i += static_cast<uint64_t>(entryCount(e)) + 1;
        } else {
            ++i;
        }
    }
    return false;
}

bool ROMProfile::enumSubValues(ProfileSection section, unsigned index, char* name, unsigned nameSize,
                               ProfileItemType* kind, unsigned* length) {
    const ROMProfileVariant* s = static_cast<const ROMProfileVariant*>(section);
    if (s == nullptr) return false;
    uint64_t n = entryCount(s);
    unsigned seen = 0;
    for (uint64_t i = 1; i <= n;) {
        const ROMProfileVariant* e = entryAt(s, i);
        if (entryKind(e) == PROFILE_ITEM_SECTION) {
            i += static_cast<uint64_t>(entryCount(e)) + 1;
            continue;
        }
        if (seen == index) {
            const char* text = reinterpret_cast<const char*>(address(entryNameOffset(e)));
            size_t textLength = strlen(text);
            if (name == nullptr || textLength >= nameSize) return false;
            memcpy(name, text, textLength + 1);
            if (kind != nullptr) *kind = static_cast<ProfileItemType>(entryKind(e));
            if (length != nullptr) *length = entryCount(e);
            return true;
        }
        ++seen;
        ++i;
    }
    return false;
}
