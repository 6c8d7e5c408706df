// SubtableAddress: what makes one table instance: PID, table id and table id extension.
#ifndef SLX_SUBTABLEADDRESS_H
#define SLX_SUBTABLEADDRESS_H

class SubtableAddress {
public:
    SubtableAddress(unsigned pid, unsigned tid, unsigned tidxt) : m_pid(pid), m_tid(tid), m_tidxt(tidxt) {}

    unsigned pid() const { return m_pid; }
    unsigned tid() const { return m_tid; }
    unsigned tidxt() const { return m_tidxt; }

private:
    unsigned m_pid;
    unsigned m_tid;
    unsigned m_tidxt;
};

#endif
