/*
 * Reads numbers and texts out of named profiles for the accessors and keeps the answers in one
 * cache per accessor. A read asks ProfileManager for the store, opens a section, reads, and closes
 * the section; an unknown profile name still yields a store, so no read tests for a null one.
 * Given a cache, the profile is read while that cache counts as unread; without one it is read at
 * each call. Caches link themselves into one global list during construction, and resetAll walks
 * that list under its lock.
 */
#include "profile/ProfileHelper.h"

#include "profile/ProfileManager.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <type_traits>

namespace {

// The accessors write no trace output; the module is known to the tracing service all the same.
QuoltTracer s_tracer("profile_helper/profilehelper", false);

ProfileCacheEntry* g_firstCache;  // zero before any constructor runs

// A function-local static is built on first use, so caches constructed by static initialisers in
// other source files find the mutex ready.
std::mutex& cacheListLock() {
    static std::mutex lock;
    return lock;
}

std::atomic<int (*)(void)> g_testModeQuery{nullptr};

// Makes sure a text read from an image is terminated inside the buffer.
void terminate(char* buffer, unsigned size, unsigned length) {
    if (size == 0) return;
    if (length > size) length = size;
    if (memchr(buffer, '\0', length) != nullptr) return;
    // With size 30, five bytes holding no zero get one at index 5; thirty such bytes lose their
    // last one to a zero at index 29.
    buffer[length < size ? length : size - 1] = '\0';
}

}  // namespace

ProfileCacheEntry::ProfileCacheEntry() {
    std::lock_guard<std::mutex> guard(cacheListLock());
    m_next = g_firstCache;
    g_firstCache = this;
}

void ProfileCacheEntry::resetAll() {
    // The reset of a text cache takes its m_lock while this lock is held, so code holding an
    // m_lock must not ask for the list lock.
    std::lock_guard<std::mutex> guard(cacheListLock());
    for (ProfileCacheEntry* entry = g_firstCache; entry != nullptr; entry = entry->m_next) entry->reset();
}

bool ProfileTextCache::copyTo(char* buffer) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_text[0] == '\0') return false;
    memcpy(buffer, m_text, strlen(m_text) + 1);
    return true;
}

void ProfileTextCache::store(const char* buffer, unsigned size) {
    std::lock_guard<std::mutex> guard(m_lock);
    // At most 255 characters are kept: with size 300 the scan stops at 255 and the rest is
    // dropped.
    size_t length = strnlen(buffer, size < MAX_TEXT ? size : MAX_TEXT - 1);
    if (length >= MAX_TEXT) length = MAX_TEXT - 1;
    memcpy(m_text, buffer, length);
    m_text[length] = '\0';
}

void ProfileTextCache::clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_text[0] = '\0';
}

uint32_t profileReadNumber(const char* profile, const char* section, const char* key, uint32_t defaultValue) {
    AnyProfile* store = nullptr;
    ProfileManager::getInstance().getProfile(profile, store);
    ProfileSection handle = store->openSection(section);
    uint32_t value = defaultValue;
    store->readValue(handle, key, value, defaultValue);
    store->closeSection(handle);
    return value;
}

void profileReadNumbers(const char* profile, const char* section, const char* const* keys,
                        const uint32_t* defaults, uint32_t* values, unsigned count) {
    AnyProfile* store = nullptr;
    ProfileManager::getInstance().getProfile(profile, store);
    ProfileSection handle = store->openSection(section);
    for (unsigned i = 0; i < count; ++i) store->readValue(handle, keys[i], values[i], defaults[i]);
    store->closeSection(handle);
}

int profileNumber(ProfileNumberCache* cache, const char* profile, const char* section, const char* key,
                  int32_t defaultValue) {
    if (cache == nullptr)
        return static_cast<int32_t>(profileReadNumber(profile, section, key, static_cast<uint32_t>(defaultValue)));
    // A number equal to the cache's unread mark, such as a default of -1 with the mark 0xFFFFFFFF,
    // is still returned but leaves the cache unread, so the next call reads the profile again.
    if (!cache->isRead()) cache->store(profileReadNumber(profile, section, key, static_cast<uint32_t>(defaultValue)));
    return static_cast<int32_t>(cache->value());
}

bool readProfileText(const char* profile, const char* section, const char* key, char* buffer, unsigned size) {
    if (buffer == nullptr) return false;
    AnyProfile* store = nullptr;
    ProfileManager::getInstance().getProfile(profile, store);
    ProfileSection handle = store->openSection(section);
    bool read = store->readValue(handle, key, buffer, size);
    // The length is asked for through handle, so this has to come before closeSection.
    if (read) terminate(buffer, size, store->getValueLength(handle, key));
    store->closeSection(handle);
    return read;
}

bool profileText(ProfileTextCache* cache, const char* profile, const char* section, const char* key, char* buffer,
                 unsigned size) {
    if (cache == nullptr) return readProfileText(profile, section, key, buffer, size);
    if (buffer == nullptr) return false;
    if (cache->copyTo(buffer)) return true;
    cache->clear();
    bool read = readProfileText(profile, section, key, buffer, size);
    // A failed read and an empty text both leave the cache empty, and the next call tries the
    // profile again.
    if (read) cache->store(buffer, size);
    return read;
}

void profileReadName(const char* profile, const char* section, const char* key, char* buffer, unsigned size) {
    if (buffer == nullptr || size == 0) return;
    buffer[0] = '\0';
    if (!readProfileText(profile, section, key, buffer, size)) buffer[0] = '\0';
}

void intToStr(int n, char* out) {
    if (out == nullptr) return;
    if (n >= 0 && n <= 9) {
        out[0] = static_cast<char>('0' + n);
        out[1] = '\0';
    } else if (n >= 10 && n <= 99) {
        // 42 becomes '4' and '2'; with the terminator, out needs room for three bytes.
        out[0] = static_cast<char>('0' + n / 10);
        out[1] = static_cast<char>('0' + n % 10);
        out[2] = '\0';
    } else {
        out[0] = '\0';
    }
}

void profileSetTestModeQuery(int (*query)(void)) { g_testModeQuery.store(query); }

int profileIsInTestMode() {
    // One load serves both the null test and the call, so a change of the query in between cannot
    // lead to a call through null.
    int (*query)(void) = g_testModeQuery.load();
    return query != nullptr ? query() : 0;
}

// This holds only where std::mutex itself has a trivial destructor, which depends on the standard
// library.
static_assert(std::is_trivially_destructible<ProfileNumberCache>::value &&
                  std::is_trivially_destructible<ProfileTextCache>::value,
              "cache entries stay whole while the process ends");
