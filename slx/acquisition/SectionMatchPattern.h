// SectionMatchPattern: the sections of one PID, optionally of one table id, one table id
// extension, and of any version but an excluded one. Values not given are -1.
#ifndef SLX_SECTIONMATCHPATTERN_H
#define SLX_SECTIONMATCHPATTERN_H

#include "slx/acquisition/AnySectionMatchPattern.h"

class SectionMatchPattern : public AnySectionMatchPattern {
public:
    // Every section of the PID.
    explicit SectionMatchPattern(unsigned pid)
        : m_pid(pid), m_anyTid(true), m_tid(-1), m_anyTidxt(true), m_tidxt(-1), m_anyVersion(true), m_version(-1) {}
    // The sections of the PID with that table id.
    SectionMatchPattern(unsigned pid, unsigned tid)
        : m_pid(pid), m_anyTid(false), m_tid(static_cast<int>(tid)), m_anyTidxt(true), m_tidxt(-1), m_anyVersion(true), m_version(-1) {}
    // The sections of the PID with that table id and extension.
    SectionMatchPattern(unsigned pid, unsigned tid, unsigned tidxt)
        : m_pid(pid), m_anyTid(false), m_tid(static_cast<int>(tid)), m_anyTidxt(false), m_tidxt(static_cast<int>(tidxt)),
          m_anyVersion(true), m_version(-1) {}

    int type() const override { return 0; }

    // From now on only sections whose version differs from this one pass.
    void excludeVersion(unsigned version) {
        m_anyVersion = false;
        m_version = static_cast<int>(version);
    }

    unsigned pid() const { return m_pid; }
    bool anyTid() const { return m_anyTid; }
    int tid() const { return m_tid; }
    bool anyTidxt() const { return m_anyTidxt; }
    int tidxt() const { return m_tidxt; }
    bool anyVersion() const { return m_anyVersion; }
    int version() const { return m_version; }

private:
    unsigned m_pid;
    bool m_anyTid;
    int m_tid;
    bool m_anyTidxt;
    int m_tidxt;
    bool m_anyVersion;
    int m_version;
};

#endif
