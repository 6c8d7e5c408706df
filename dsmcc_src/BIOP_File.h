// BIOP_File: a file message read from a module: the content's length and a pointer to the content
// inside the module's bytes. It remembers the module it was read from, and whether it was read
// from the module's backup copy, so that closing it gives up the right reader.
#ifndef DSMCC_SRC_BIOP_FILE_H
#define DSMCC_SRC_BIOP_FILE_H

#include "dsmcc_src/BIOP_Message_Header.h"

class AnyModuleCarousel;
class DSMCC_Visitor;
class Module;

class BIOP_File : public Generic_Packet {
public:
    BIOP_File(AnyBiopHeaderContextParser* parser, Module* module);

    // Parses the message at bytes (length bytes there); the content must lie within the message.
    virtual bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    bool Accept(DSMCC_Visitor& visitor);
    AnyModuleCarousel* getCarouselPtr() const;
    bool DumpContentsToFile() const { return true; }

    const BIOP_Message_Header& header() const { return m_header; }
    unsigned GetContentLength() const { return m_contentLength; }
    const unsigned char* GetContent() const { return m_content; }
    void setObjectKey(const ObjectKey& key) { m_objectKey = key; }
    const ObjectKey& GetObjectKey() const { return m_objectKey; }
    int GetModuleId() const { return m_moduleId; }
    int GetPid() const { return m_pid; }
    Module* GetModule() const { return m_module; }
    void setReadsBackup(bool backup) { m_readsBackup = backup; }
    bool readsBackup() const { return m_readsBackup; }

private:
    BIOP_Message_Header m_header;
    unsigned m_bodyLength = 0;
    unsigned m_contentLength = 0;
    const unsigned char* m_content = nullptr;
    ObjectKey m_objectKey;
    int m_moduleId;
    int m_pid;
    Module* m_module;
    bool m_readsBackup = false;
};

#endif
