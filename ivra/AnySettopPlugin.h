// AnySettopPlugin: an extension registered with the set-top root before start-up: started, in
// registration order, near the end of start-up (the first that answers false stops start-up),
// and stopped during termination. The root does not own its plug-ins.
#ifndef IVRA_ANYSETTOPPLUGIN_H
#define IVRA_ANYSETTOPPLUGIN_H

class StandardSettop;

class AnySettopPlugin {
public:
    virtual bool start(StandardSettop& setTop) = 0;
    virtual void stop() = 0;
    virtual ~AnySettopPlugin() {}
};

#endif
