// AnyMhegStorage: a persistent store of StorePersistent and ReadPersistent: one file open at a
// time, read or written sequentially from its start. AnyMhegStorageProvider picks the store of a
// file name ("ram://..." in memory, "pst://..." on the recording drive).
#ifndef MHEG_HOST_ANYMHEGSTORAGE_H
#define MHEG_HOST_ANYMHEGSTORAGE_H

class AnyMhegStorage {
public:
    // The service index is the receiver's index of the current service (-1 unknown); stores that
    // do not tie files to services ignore it.
    virtual bool openFileForReading(int serviceIndex, const char* name) = 0;
    // size: the whole file's size in bytes.
    virtual bool openFileForWriting(int serviceIndex, const char* name, unsigned size) = 0;
    virtual bool readFromFile(unsigned length, void* destination) = 0;
    virtual bool writeToFile(unsigned length, const void* source) = 0;
    virtual bool closeFile() = 0;
    virtual unsigned maximumFileSize() const = 0;
    // Forgets what the store knows of its files (the store-reset message).
    virtual void reset() = 0;
    virtual ~AnyMhegStorage() {}
};

class AnyMhegStorageProvider {
public:
    virtual bool initialise() = 0;
    // The store of a file name ("ram://...", "pst://..."), or null.
    virtual AnyMhegStorage* getStorage(const char* name) = 0;
    virtual ~AnyMhegStorageProvider() {}
};

#endif
