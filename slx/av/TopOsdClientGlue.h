// TopOsdClientGlue: joins the top-OSD reports of two OSD managers (two plane groups) into one:
// the top group's holder wins, the bottom group's counts only while the top group has none. A
// report reaches the downstream listener (the key press manager, or another glue's top listener)
// only when the reported client changes.
#ifndef SLX_AV_TOPOSDCLIENTGLUE_H
#define SLX_AV_TOPOSDCLIENTGLUE_H

#include "slx/av/AnyTopOsdClientListener.h"

class TopOsdClientGlue {
public:
    class Listener : public AnyTopOsdClientListener {
    public:
        explicit Listener(TopOsdClientGlue& glue) : m_client(nullptr), m_glue(glue) {}
        void registerTopOSDClient(AnyResourceClient* client) override;
        AnyResourceClient* client() const { return m_client; }

    private:
        AnyResourceClient* m_client;
        TopOsdClientGlue& m_glue;
    };

    TopOsdClientGlue();

    Listener& topListener() { return m_top; }
    Listener& bottomListener() { return m_bottom; }
    void setTopOsdClientListener(AnyTopOsdClientListener* listener) { m_downstream = listener; }
    void stateChanged();

private:
    TopOsdClientGlue(const TopOsdClientGlue&) = delete;
    TopOsdClientGlue& operator=(const TopOsdClientGlue&) = delete;

    Listener m_top;
    Listener m_bottom;
    AnyTopOsdClientListener* m_downstream;
    bool m_firstReport;
    AnyResourceClient* m_lastReported;
};

#endif
