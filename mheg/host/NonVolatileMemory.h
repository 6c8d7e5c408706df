// NonVolatileMemory: the files of one folder under the recording drive's storage folder through
// the persistent-store host functions. Each call is one of them, and each takes the store's
// process-wide lock itself.
#ifndef MHEG_HOST_NONVOLATILEMEMORY_H
#define MHEG_HOST_NONVOLATILEMEMORY_H

#include <string>

class AnyNonVolatileMemoryVisitor {
public:
    // False ends the enumeration.
    virtual bool visitFile(const char* name) = 0;
    virtual ~AnyNonVolatileMemoryVisitor() {}
};

class NonVolatileMemory {
public:
    // The prefix is kept to 31 characters (null gives an empty one).
    NonVolatileMemory(const char* prefix, unsigned capacity);

    std::string pathFileName(const char* name) const;
    // A new buffer with the whole file (freed with freeBuffer), or null; length 0 then.
    unsigned char* read(const char* name, unsigned& length);
    bool write(const char* name, const void* data, unsigned length);
    bool erase(const char* name);
    bool exists(const char* name);
    void freeBuffer(unsigned char* buffer);
    unsigned getSpaceAvailable();
    bool clear(unsigned bytes);
    bool accept(AnyNonVolatileMemoryVisitor* visitor);
    const std::string& prefix() const { return m_prefix; }

private:
    std::string m_prefix;
    unsigned m_capacity;
};

#endif
