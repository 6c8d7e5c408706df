// DoUpdateFinderMessage (8): the control API's request to start or stop an over-air software
// update search on a tuner, handled on the control task's thread.
#ifndef IVRA_DOUPDATEFINDERMESSAGE_H
#define IVRA_DOUPDATEFINDERMESSAGE_H

#include "utilities/AnyMessage.h"

class DoUpdateFinderMessage : public AnyMessage {
public:
    enum { TYPE = 8 };

    DoUpdateFinderMessage(unsigned tuner, bool start, bool useData) : m_tuner(tuner), m_start(start), m_useData(useData) {}

    int type() const override { return TYPE; }
    unsigned tunerId() const { return m_tuner; }
    bool start() const { return m_start; }
    bool useData() const { return m_useData; }

private:
    unsigned m_tuner;
    bool m_start;
    bool m_useData;
};

#endif
