// ServiceDeselectionParameters: how to end a selection: with the video hidden or not, and
// whether the selection to end is the direct-address one made through the VOD service manager.
// The third flag is read only with the second: with both set neither selection is ended.
#ifndef SLX_SERVICEDESELECTIONPARAMETERS_H
#define SLX_SERVICEDESELECTIONPARAMETERS_H

class AnyOpaqueDeletableData;

class ServiceDeselectionParameters {
public:
    ServiceDeselectionParameters(AnyOpaqueDeletableData* callerData, bool hideVideo, bool directAddress, bool leaveRunning)
        : m_callerData(callerData), m_hideVideo(hideVideo), m_directAddress(directAddress), m_leaveRunning(leaveRunning) {}

    AnyOpaqueDeletableData* callerData() const { return m_callerData; }
    bool hideVideo() const { return m_hideVideo; }
    bool directAddress() const { return m_directAddress; }
    bool leaveRunning() const { return m_leaveRunning; }

private:
    AnyOpaqueDeletableData* m_callerData;  // not owned
    bool m_hideVideo;
    bool m_directAddress;
    bool m_leaveRunning;
};

#endif
