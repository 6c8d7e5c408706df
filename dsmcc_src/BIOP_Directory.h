// BIOP_Directory: a directory or service gateway message read from a module: its bindings in two
// tables of 11 buckets by a hash of the name, the directories' in one and all others in the
// other. A path step looks its component up (directories first); at the end of a path the
// directory hands out its listing. The module fills in the directory's own key, module id and PID
// after the parse.
#ifndef DSMCC_SRC_BIOP_DIRECTORY_H
#define DSMCC_SRC_BIOP_DIRECTORY_H

#include "dsmcc_src/BIOP_Message_Header.h"
#include "dsmcc_src/Directory_Binding.h"

#include <memory>
#include <string>
#include <vector>

class BIOP_ID;
class ObjectPath;

class BIOP_Directory : public Generic_Packet {
public:
    enum { BUCKETS = 11 };

    BIOP_Directory(AnyModuleCarousel* carousel, AnyBiopHeaderContextParser* parser) : m_carousel(carousel), m_header(parser) {}

    // Parses the message at bytes (length bytes there): header, body and every binding.
    virtual bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    // Resolves the request's next path component through the bindings, or lists the directory
    // when the path ends here.
    bool OpenFile(FileRequest& request);
    // Creates the folder path and writes every valid binding's object into it (onPath: the
    // directories above, this one included); the result is the last binding's (true for an empty
    // directory).
    bool DumpAllObjectsToFile(const BIOP_ID& self, const std::string& path, ObjectPath& onPath);
    bool Accept(DSMCC_Visitor& visitor);
    void ClearLists();
    // The names of the valid bindings, directories first, joined by ",".
    std::string buildContents() const;

    const BIOP_Message_Header& header() const { return m_header; }
    unsigned GetBindingsCount() const { return m_bindingsCount; }
    void setIdentity(const ObjectKey& key, unsigned moduleId, unsigned pid) {
        m_objectKey = key;
        m_moduleId = moduleId;
        m_pid = pid;
    }

    // The bucket of a name: h = h * 31 + b over its bytes taken as signed, modulo 11.
    static unsigned bucketOf(const std::string& name);

private:
    typedef std::vector<std::unique_ptr<Directory_Binding>> Bucket;

    // The bindings in listing order: the buckets from the last down, each in the order its
    // bindings came.
    void appendList(const Bucket (&table)[BUCKETS], std::string& out) const;
    Directory_Binding* find(const std::string& name) const;

    AnyModuleCarousel* m_carousel;
    BIOP_Message_Header m_header;
    unsigned m_bodyLength = 0;
    unsigned m_bindingsCount = 0;
    ObjectKey m_objectKey;
    unsigned m_moduleId = 0;
    unsigned m_pid = 0;
    Bucket m_directories[BUCKETS];
    Bucket m_others[BUCKETS];
};

#endif
