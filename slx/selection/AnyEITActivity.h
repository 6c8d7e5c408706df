// AnyEITActivity: the programme guide's EIT hub as a supervisor sees it: once the tuner has
// locked on the selected multiplex, the hub may resume its EIT acquisition.
#ifndef SLX_ANYEITACTIVITY_H
#define SLX_ANYEITACTIVITY_H

class AnyEITActivity {
public:
    virtual void resumeActivity() = 0;
    virtual ~AnyEITActivity() {}
};

#endif
