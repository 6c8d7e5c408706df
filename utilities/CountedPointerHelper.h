// CountedPointerHelper: the one process-wide lock under which every counted pointer's count is
// read and changed. Start-up creates it (the set-top root object's constructor) before the first
// counted pointer is copied, and the root object's destruction destroys it. A count taken before
// start-up has created the lock creates it then.
#ifndef UTILITIES_COUNTEDPOINTERHELPER_H
#define UTILITIES_COUNTEDPOINTERHELPER_H

class CountedPointerHelper {
public:
    // Creates the shared mutex unless it exists.
    static void initialise();
    // Destroys the shared mutex and forgets it.
    static void terminate();
    static void lock();
    static void unlock();

    // The count operations of every counted pointer class (kept out of line, once for all).
    // A new count of 1.
    static int* newCount();
    // Adds 1 under the lock.
    static void addReference(int* count);
    // Subtracts 1 under the lock; when that brought it to 0, frees the count (outside the lock)
    // and returns true: the caller then frees the object.
    static bool dropReference(int* count);
    // The count's value read under the lock; 0 for no count.
    static int readCount(const int* count);

private:
    CountedPointerHelper() = delete;
};

#endif
