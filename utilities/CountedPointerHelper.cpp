/*
 * Guards the counts of shared objects with one mutex, made on first need and held in an atomic
 * pointer. Changing or reading a count takes it for just that step, and whoever drops the last
 * reference frees the count.
 */
#include "utilities/CountedPointerHelper.h"

#include "utilities/NeverFail.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

namespace {
// Null until created.
std::atomic<ZIDAD_Mutex> s_mutex{nullptr};

// The shared mutex, created on first need. Two threads that both find none race to install
// theirs; the loser destroys its own.
ZIDAD_Mutex sharedMutex() {
    ZIDAD_Mutex mutex = s_mutex.load(std::memory_order_acquire);
    if (mutex != nullptr) return mutex;
    ZIDAD_Mutex created = ZIDAD_MutexCreate();
    if (created == nullptr) return nullptr;
    ZIDAD_Mutex expected = nullptr;
    // A failed exchange writes the winner's mutex into expected, so that is what the loser
    // returns.
    if (s_mutex.compare_exchange_strong(expected, created, std::memory_order_acq_rel)) return created;
    ZIDAD_MutexDestroy(created);
    return expected;
}
}  // namespace

void CountedPointerHelper::initialise() { sharedMutex(); }

void CountedPointerHelper::terminate() {
    // Null goes in first, so a later lock makes a new mutex.
    ZIDAD_Mutex mutex = s_mutex.exchange(nullptr, std::memory_order_acq_rel);
    ZIDAD_MutexDestroy(mutex);
}

void CountedPointerHelper::lock() {
    ZIDAD_Mutex mutex = sharedMutex();
    if (mutex != nullptr) ZIDAD_MutexLock(mutex);
}

void CountedPointerHelper::unlock() {
    ZIDAD_Mutex mutex = s_mutex.load(std::memory_order_acquire);
    if (mutex != nullptr) ZIDAD_MutexUnlock(mutex);
}

int* CountedPointerHelper::newCount() { return new (quolt::neverFail) int(1); }

void CountedPointerHelper::addReference(int* count) {
    lock();
    ++*count;
    unlock();
}

bool CountedPointerHelper::dropReference(int* count) {
    lock();
    // Kept in a local: after unlock another owner may drop the last reference and free the count.
    int remaining = --*count;
    unlock();
    if (remaining != 0) return false;
    delete count;
    return true;
}

int CountedPointerHelper::readCount(const int* count) {
    if (count == nullptr) return 0;
    lock();
    int value = *count;
    unlock();
    return value;
}
