// Ingredient: the base of every object inside a group (links, variables, programs, and the
// presentable classes): the ingredient attributes, the object's identity in its group, its
// content (included in the group file, or referenced and fetched through the MHEG file systems)
// and the SetData, Preload and Unload actions. Engine thread only, except FileReq's completion,
// which only posts to the engine.
#ifndef MHEG_ENGINE_INGREDIENT_H
#define MHEG_ENGINE_INGREDIENT_H

#include "mheg/engine/Root.h"
#include "mheg/host/AnyMhegFilesystemClient.h"

class AnyMhegFilesystem;

class Ingredient : public Root {
public:
    // One content request of an ingredient: the file system, the handle while a file is open, and
    // whether it completed and with the file available.
    class FileReq : public AnyMhegFilesystemClient {
    public:
        ~FileReq() override { close(); }
        // Resolves the reference and opens it as content data; false without a handle (the
        // request is then completed and not available).
        bool open(Ingredient& ingredient, const char* reference, int cachePriority);
        void close();
        bool isOpen() const { return m_handle != nullptr; }
        bool isCompleted() const { return isOpen() && m_completed; }
        bool isAvailable() const { return isCompleted() && m_available; }
        AnyMhegFilesystem* getFilesystem() const { return m_filesystem; }
        void* getFileHandle() const { return m_handle; }
        unsigned dataSize() const;
        const unsigned char* data() const;
        bool setFileAvailability(AnyMhegFilesystem* filesystem, void* handle, bool available);
        bool fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) override;

    private:
        Ingredient* m_ingredient = nullptr;
        AnyMhegFilesystem* m_filesystem = nullptr;
        void* m_handle = nullptr;
        bool m_completed = false;
        bool m_available = false;
        // The engine reference of the requester, taken at the open (the completion runs on a
        // file-system thread).
        unsigned m_requester = 0;
    };

    Ingredient(unsigned char classCode, Group* group);
    ~Ingredient() override;

    unsigned engineRef() const override;
    Group* getGroup() override { return m_group; }
    int objectNumber() const override { return m_number; }
    void RemoveFromRegistry() override;

    // Registers the object under the reference's number (internal, or an external one's object
    // number) in its group.
    bool setObjectNumber(const ObjectReference* reference);
    // Registers under the group's next free number (888 up).
    bool setNewObjectNumber();
    void setCloneState() { m_clone = true; }
    bool isClone() const { return m_clone; }
    // The ingredient attributes of a decoded class (the content is not owned).
    void setAttributes(bool initiallyActive, bool shared, int contentHook, const ContentBody* originalContent);
    bool initiallyActive() const { return m_initiallyActive; }
    bool isShared() const { return m_shared; }
    int contentHook() const { return m_contentHook; }
    int contentCachePriority() const { return m_contentCachePriority; }
    const char* referenceBeingLoaded() const { return m_loading; }
    const unsigned char* getData() const { return m_data; }
    unsigned getDataSize() const { return m_dataSize; }
    FileReq& fileRequest() { return m_request; }

    // The content steps.
    virtual bool retrieveContentData();
    virtual void ProcessDataUpdate(PrepareReason reason, bool changed);
    virtual void processDataServiceUpdate() {}
    virtual bool setFileAvailability(AnyMhegFilesystem* filesystem, void* handle, bool available);
    virtual void deallocateData();
    virtual bool Storage() const { return false; }
    virtual void doUnload();
    virtual bool fileExtSupported() const { return true; }

    // Posts ContentAvailable for this object.
    void contentAvailable();
    // Makes the original content current and loads it (see the source).
    void prepareContent(PrepareReason reason);
    static const char* toString(PrepareReason reason);

    bool destroy() override;
    bool preload() override;
    bool unload() override;
    bool SetData(NewContent* content) override;

protected:
    // The data become a copy of the bytes with a zero after them; false when that fails.
    bool copyData(const unsigned char* bytes, unsigned size);

private:
    // Opens the request with the reference; an open that fails posts engine event 3.
    bool loadReference(const char* reference);
    // The text (taken, engine allocator) becomes the data; false when that fails.
    bool adoptText(char* text);
    // The text (taken) becomes the reference being loaded and is requested; false when empty or
    // the request fails.
    bool loadAdopted(char* text);

    bool m_initiallyActive = true;
    bool m_shared = false;
    int m_contentHook = 0;
    const ContentBody* m_originalContent = nullptr;
    const ContentBody* m_currentContent = nullptr;
    int m_contentCachePriority = -1;
    Group* m_group;
    int m_number = 0;
    bool m_registered = false;
    char* m_referenceText = nullptr;
    char* m_loading = nullptr;
    unsigned char* m_data = nullptr;
    unsigned m_dataSize = 0;
    bool m_clone = false;
    FileReq m_request;
};

#endif
