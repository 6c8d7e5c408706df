// BIOP_ID: names one object of a carousel: its module (id, and the PID of the module's DDB
// sections, 0 until known), its object key, and the PID of the DII that describes the module.
// A plain value. Resolving a path goes from the service gateway's BIOP_ID through the directories
// on the way, one BIOP_ID per step.
#ifndef DSMCC_SRC_BIOP_ID_H
#define DSMCC_SRC_BIOP_ID_H

#include "dsmcc_src/ObjectKey.h"

#include <string>

class AnyModuleCarousel;
class DSMCC_Visitor;
class FileRequest;
class Module;
class ObjectPath;

class BIOP_ID {
public:
    // An invalid id with zero fields.
    explicit BIOP_ID(AnyModuleCarousel* carousel = nullptr)
        : m_carousel(carousel), m_moduleId(0), m_pid(0), m_diiPid(0), m_valid(false) {}
    BIOP_ID(AnyModuleCarousel* carousel, unsigned moduleId, const ObjectKey& key, unsigned ddbPid, unsigned diiPid)
        : m_carousel(carousel), m_moduleId(moduleId), m_key(key), m_pid(ddbPid), m_diiPid(diiPid), m_valid(true) {}

    unsigned GetModuleID() const { return m_moduleId; }
    const ObjectKey& GetObjectKey() const { return m_key; }
    unsigned GetPid() const { return m_pid; }
    unsigned GetDiiPid() const { return m_diiPid; }
    bool IsValid() const { return m_valid; }
    void SetPid(unsigned pid) { m_pid = pid; }
    AnyModuleCarousel* carousel() const { return m_carousel; }

    // Opens the object for the request: asks for the DDB PID when it is not known yet (requesting
    // the DII when the carousel does not know it either), then lets the module find the object.
    // A missing module is requested (the request's urgency, timeoutMs) and the result is false.
    bool OpenFile(FileRequest& request, unsigned timeoutMs);
    // 0 without the module, 100 when it holds a backup, else the module's percentage.
    unsigned ModulePercentageComplete();
    // Writes the object (a file, or a directory tree) under path; false when the module is absent.
    // A directory already on the way down from the first (a loop), or one too deep, is not written.
    bool DumpAllObjectsToFile(const std::string& path);
    bool DumpAllObjectsToFile(const std::string& path, ObjectPath& onPath);
    // The module's Accept; true when the module is absent.
    bool Accept(DSMCC_Visitor& visitor);

private:
    // The module, after finding the DDB PID from the DII PID when needed.
    Module* module(bool requestDii);

    AnyModuleCarousel* m_carousel;
    unsigned m_moduleId;
    ObjectKey m_key;
    unsigned m_pid;
    unsigned m_diiPid;
    bool m_valid;
};

#endif
