// AnyUpdateFinderListener: what a listener of UpdateFinderPublisher receives. Progress of a
// software update search and load. The control task has two: the over-air one raises the
// operations without the web prefix, the web one the web operations.
#ifndef IVRA_PUBLISHERS_ANYUPDATEFINDERLISTENER_H
#define IVRA_PUBLISHERS_ANYUPDATEFINDERLISTENER_H

class AnyUpdateFinderListener {
public:
    virtual ~AnyUpdateFinderListener() {}
    virtual void updateFinding(int percent) = 0;
    virtual void updateLoading(int percent) = 0;
    virtual void updateComplete() = 0;
    virtual void updateAuthenticationError() = 0;
    virtual void updateWriteError() = 0;
    virtual void webUpdateFinding(int percent) = 0;
    virtual void webUpdateLoading(int percent) = 0;
    virtual void webUpdateComplete() = 0;
    virtual void webUpdateAuthenticationError() = 0;
    virtual void webUpdateWriteError() = 0;
};

#endif
