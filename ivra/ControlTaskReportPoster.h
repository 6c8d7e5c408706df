// ControlTaskReportPoster: the control task's queue as the scan's reporters reach it (the NIT
// service list updater on the service finder's thread): every report goes through the task's
// postReport, which never waits and keeps what meets a full queue until the task thread has made
// room.
#ifndef IVRA_CONTROLTASKREPORTPOSTER_H
#define IVRA_CONTROLTASKREPORTPOSTER_H

#include "ivra/IVRAControlTask.h"
#include "slx/scan/AnyScanReportPoster.h"

class ControlTaskReportPoster : public AnyScanReportPoster {
public:
    explicit ControlTaskReportPoster(IVRAControlTask& task) : m_task(task) {}
    void postReport(AnyMessage* message) override { m_task.postReport(message); }

private:
    IVRAControlTask& m_task;
};

#endif
