// What every Profile_ accessor shares: the profile names, the number and text reads with their
// defaults, the private caches of cached accessors, and the macros that turn one row of an
// accessor list into the exported function and its row of the accessor table.
//
// A cached number starts as 0xFFFFFFFF (not yet read); the first call stores the number or the
// default and later calls return it without touching the profile. A cached text starts empty;
// while it is empty every call reads the profile, and a successful read fills it.
#ifndef PROFILE_PROFILEHELPER_H
#define PROFILE_PROFILEHELPER_H

#include "profile/ProfileAccessorTable.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#define PROFILE_HARDWARE "hwprofile"
#define PROFILE_SOFTWARE "swprofile"

// One private cache of an accessor. Every cache is listed, so that a test can start again from
// a process that has read nothing.
class ProfileCacheEntry {
public:
    // Test hook: forgets every cached answer.
    static void resetAll();

protected:
    ProfileCacheEntry();
    // Entries are statics that are never deleted through this class. A trivial destructor leaves
    // them whole while the process ends, when a thread still running may read one.
    ~ProfileCacheEntry() = default;
    virtual void reset() = 0;

private:
    ProfileCacheEntry(const ProfileCacheEntry&) = delete;
    ProfileCacheEntry& operator=(const ProfileCacheEntry&) = delete;

    ProfileCacheEntry* m_next;
};

// A cached number; `unread` marks a value not yet read.
class ProfileNumberCache : public ProfileCacheEntry {
public:
    explicit ProfileNumberCache(uint32_t unread = 0xFFFFFFFFu) : m_value(unread), m_unread(unread) {}
    bool isRead() const { return m_value.load(std::memory_order_relaxed) != m_unread; }
    uint32_t value() const { return m_value.load(std::memory_order_relaxed); }
    void store(uint32_t value) { m_value.store(value, std::memory_order_relaxed); }

private:
    void reset() override { m_value.store(m_unread, std::memory_order_relaxed); }

    std::atomic<uint32_t> m_value;
    const uint32_t m_unread;
};

// A cached text of at most 255 characters; empty means not yet read.
class ProfileTextCache : public ProfileCacheEntry {
public:
    enum { MAX_TEXT = 256 };
    ProfileTextCache() { m_text[0] = '\0'; }
    // Copies the cached text with its terminator into buffer; false (buffer untouched) when empty.
    bool copyTo(char* buffer);
    // Keeps the text of buffer (at most size bytes).
    void store(const char* buffer, unsigned size);
    void clear();

private:
    void reset() override { clear(); }

    std::mutex m_lock;  // guards m_text
    char m_text[MAX_TEXT];
};

enum { PROFILE_UNCACHED = 0, PROFILE_CACHED = 1 };

// Reads a number of a profile section; the default when the profile, section or key is missing.
uint32_t profileReadNumber(const char* profile, const char* section, const char* key, uint32_t defaultValue);
// Reads count numbers of one profile section in a single opening: values[i] is the number of
// keys[i], or defaults[i] when it is missing.
void profileReadNumbers(const char* profile, const char* section, const char* const* keys,
                        const uint32_t* defaults, uint32_t* values, unsigned count);
// The same through a cache (none: read every time).
int profileNumber(ProfileNumberCache* cache, const char* profile, const char* section, const char* key,
                  int32_t defaultValue);

// Opens the profile and section, copies the stored bytes of key into buffer when they fit in size
// and closes the section; true when the bytes were copied.
bool readProfileText(const char* profile, const char* section, const char* key, char* buffer, unsigned size);
// The same through a text cache (none: read every time).
bool profileText(ProfileTextCache* cache, const char* profile, const char* section, const char* key, char* buffer,
                 unsigned size);
// Reads a name that composes another path into buffer: the empty text when missing or too long.
void profileReadName(const char* profile, const char* section, const char* key, char* buffer, unsigned size);

// Writes 0 to 99 as decimal text into out; anything else gives the empty text.
void intToStr(int n, char* out);

// Whether the diagnostics test mode is on. The porting layer installs its query at start-up;
// until then the box is not in test mode.
void profileSetTestModeQuery(int (*query)(void));
int profileIsInTestMode();

// Probe adaptors of the accessor table: call an accessor with the probe's arguments.
template <int (*F)()>
int profileProbeNumber(char*, unsigned) {
    return F();
}
template <bool (*F)(char*)>
int profileProbeText(char* text, unsigned) {
    return F(text) ? 1 : 0;
}
template <bool (*F)(char*, unsigned)>
int profileProbeSizedText(char* text, unsigned size) {
    return F(text, size) ? 1 : 0;
}

// One list row -> one exported accessor. The lists are X-macros of rows:
//   X_NUMBER(name, section, key, default, CACHED|UNCACHED)      int name()
//   X_TEXT(name, section, key, size, CACHED|UNCACHED)           bool name(char* buffer)
//   X_SIZED_TEXT(name, section, key, CACHED|UNCACHED)           bool name(char* buffer, unsigned size)
#define PROFILE_DEFINE_NUMBER(profile, name, section, key, def, caching)                              \
    static ProfileNumberCache name##_cache;                                                           \
    int name() {                                                                                      \
        return profileNumber(PROFILE_##caching ? &name##_cache : nullptr, profile, section, key, def); \
    }
#define PROFILE_DEFINE_TEXT(profile, name, section, key, size, caching)                                  \
    static ProfileTextCache name##_cache;                                                                \
    bool name(char* buffer) {                                                                            \
        return profileText(PROFILE_##caching ? &name##_cache : nullptr, profile, section, key, buffer, size); \
    }
#define PROFILE_DEFINE_SIZED_TEXT(profile, name, section, key, caching)                                  \
    static ProfileTextCache name##_cache;                                                                \
    bool name(char* buffer, unsigned size) {                                                             \
        return profileText(PROFILE_##caching ? &name##_cache : nullptr, profile, section, key, buffer, size); \
    }

#define PROFILE_NUMBER_ROW(profile, name, section, key, def, caching) \
    {#name, profile, section, key, PROFILE_VALUE_NUMBER, def, 0, PROFILE_##caching == PROFILE_CACHED, &profileProbeNumber<name>},
#define PROFILE_TEXT_ROW(profile, name, section, key, size, caching) \
    {#name, profile, section, key, PROFILE_VALUE_TEXT, 0, size, PROFILE_##caching == PROFILE_CACHED, &profileProbeText<name>},
#define PROFILE_SIZED_TEXT_ROW(profile, name, section, key, caching) \
    {#name, profile, section, key, PROFILE_VALUE_TEXT, 0, 0, PROFILE_##caching == PROFILE_CACHED, &profileProbeSizedText<name>},

#endif
