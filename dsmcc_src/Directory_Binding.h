// Directory_Binding: one name of a directory: the name, its kind ("fil", "dir", "str" or "ste"),
// the binding type and the IOR of the object it names. A name is its id bytes less one trailing
// zero; a name that is empty, holds "/" or a zero byte, or is "." or "..", makes the binding
// invalid: it is neither listed nor resolved (nor dumped), while the directory stays readable.
// A kind outside the four fails the binding's parse, and with it the directory's.
#ifndef DSMCC_SRC_DIRECTORY_BINDING_H
#define DSMCC_SRC_DIRECTORY_BINDING_H

#include "dsmcc_src/BIOP_FileType.h"
#include "dsmcc_src/Generic_Packet.h"
#include "dsmcc_src/IOR.h"

#include <string>

class AnyModuleCarousel;
class DSMCC_Visitor;
class FileRequest;
class ObjectPath;

class Directory_Binding : public Generic_Packet {
public:
    explicit Directory_Binding(AnyModuleCarousel* carousel) : m_carousel(carousel) {}

    // Parses the binding at bytes (length bytes there); false fails the directory.
    virtual bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    // The binding's total encoded size.
    unsigned GetPayloadStart() const override { return m_size; }
    // Valid, with a valid name and a valid IOR.
    bool IsValid() const override { return Generic_Packet::IsValid() && m_nameValid && m_ior.IsValid(); }
    // The name; null when the binding is not valid.
    const char* GetIdData() const { return IsValid() ? m_name.c_str() : nullptr; }
    const std::string& name() const { return m_name; }
    BIOP_FileType GetKind() const { return m_kind; }
    unsigned GetBindingType() const { return m_bindingType; }
    unsigned GetNameComponentCount() const { return m_nameComponents; }
    const IOR& ior() const { return m_ior; }

    // Resolves the binding for the request: another carousel's object (Lite Options), the object
    // in its module, or the DII that describes the module is asked for (false).
    bool OpenFile(FileRequest& request);
    // Writes the object the binding names under parentPath/name (onPath: the directories above).
    // A name the path walk would not follow is not joined to the path.
    bool DumpAllObjectsToFile(const std::string& parentPath, ObjectPath& onPath);
    bool Accept(DSMCC_Visitor&) { return true; }

private:
    // The DDB PID and time-out of the IOR's module; false when not known (then diiPid is set, or
    // 0x2000 when the association tag has no PID).
    bool moduleDetails(unsigned& diiPid, unsigned& ddbPid, unsigned& timeoutMs);

    AnyModuleCarousel* m_carousel;
    unsigned m_nameComponents = 0;
    std::string m_name;
    bool m_nameValid = false;
    BIOP_FileType m_kind = BIOP_OTHER;
    unsigned m_bindingType = 0;
    IOR m_ior;
    unsigned m_objectInfoLength = 0;
    unsigned m_size = 0;
};

#endif
