// MhegFilesystemOwner: holds the selected profile's file-system provider (at most one; replacing
// or destroying it deletes the old one). Installed and removed by the engine's profile selection
// on the engine thread; no lock of its own.
#ifndef MHEG_HOST_MHEGFILESYSTEMOWNER_H
#define MHEG_HOST_MHEGFILESYSTEMOWNER_H

class AnyMhegFilesystem;
class AnyMhegFilesystemProvider;
class FileReference;

class MhegFilesystemOwner {
public:
    MhegFilesystemOwner() = default;
    virtual ~MhegFilesystemOwner() { destroy(); }

    bool initialise() { return true; }
    void destroy() { setProvider(nullptr); }
    // Takes the provider (null allowed), deleting the current one.
    void setProvider(AnyMhegFilesystemProvider* provider);
    AnyMhegFilesystemProvider* getProvider() const { return m_provider; }
    // The current provider's file system for the reference; null without a provider.
    virtual AnyMhegFilesystem* getFilesystem(const FileReference& reference);

private:
    MhegFilesystemOwner(const MhegFilesystemOwner&) = delete;
    MhegFilesystemOwner& operator=(const MhegFilesystemOwner&) = delete;

    AnyMhegFilesystemProvider* m_provider = nullptr;
};

namespace mheg {

// The engine's file-system owner, which lives as long as the program.
extern MhegFilesystemOwner filesystem_owner;

}  // namespace mheg

#endif
