// AnyMhegFilesystemProvider: the file systems of an engine profile, chosen by a reference's source.
#ifndef MHEG_HOST_ANYMHEGFILESYSTEMPROVIDER_H
#define MHEG_HOST_ANYMHEGFILESYSTEMPROVIDER_H

class AnyMhegFilesystem;
class FileReference;

class AnyMhegFilesystemProvider {
public:
    virtual bool initialise() = 0;
    // The file system that serves the reference, or null.
    virtual AnyMhegFilesystem* getFilesystem(const FileReference& reference) = 0;
    // The hybrid file system, or null where the profile has none.
    virtual AnyMhegFilesystem* getHybridFilesystem() = 0;
    virtual ~AnyMhegFilesystemProvider() {}
};

#endif
