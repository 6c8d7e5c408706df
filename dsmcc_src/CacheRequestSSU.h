// CacheRequestSSU: a request for a whole module of a data carousel (a system software update) by
// its name: the module fills in its bytes, size, id, PID, percentage and error.
#ifndef DSMCC_SRC_CACHEREQUESTSSU_H
#define DSMCC_SRC_CACHEREQUESTSSU_H

#include "dsmcc_src/CacheRequestBase.h"
#include "dsmcc_src/DsmccError.h"

#include <string>

class AnyModuleBlockReceiver;

class CacheRequestSSU : public CacheRequestBase {
public:
    CacheRequestSSU() {}
    explicit CacheRequestSSU(const char* name) : m_hasName(name != nullptr), m_name(name != nullptr ? name : "") {}
    // Copies the name but not the block receiver.
    CacheRequestSSU(const CacheRequestSSU& other)
        : CacheRequestBase(), m_percent(other.m_percent), m_size(other.m_size), m_data(other.m_data),
          m_error(other.m_error), m_pid(other.m_pid), m_moduleId(other.m_moduleId), m_hasName(other.m_hasName),
          m_name(other.m_name) {}
    int getType() const override { return 1; }

    // The module name; null when made without one.
    const char* GetName() const { return m_hasName ? m_name.c_str() : nullptr; }
    void setModuleBlockReceiver(AnyModuleBlockReceiver* receiver) { m_receiver = receiver; }
    AnyModuleBlockReceiver* getModuleBlockReceiver() const { return m_receiver; }

    unsigned m_percent = 0;
    unsigned m_size = 0;
    const unsigned char* m_data = nullptr;
    DsmccError m_error = DSMCC_NO_ERROR;
    unsigned m_pid = 0x2000;
    unsigned m_moduleId = 0xFFFFFFFF;

private:
    CacheRequestSSU& operator=(const CacheRequestSSU&) = delete;

    bool m_hasName = false;
    std::string m_name;
    AnyModuleBlockReceiver* m_receiver = nullptr;
};

#endif
