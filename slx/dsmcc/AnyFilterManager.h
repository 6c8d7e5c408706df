// AnyFilterManager: the section filter operations a carousel asks of its transport stream, which
// applies its filter policy to them.
#ifndef SLX_DSMCC_ANYFILTERMANAGER_H
#define SLX_DSMCC_ANYFILTERMANAGER_H

class AnyFilterManager {
public:
    virtual bool startTargettingForModuleSections(unsigned moduleId, unsigned pid) = 0;
    virtual bool stopTargettingForModuleSections(unsigned pid) = 0;
    virtual bool startHooverAlwaysForAllSections() = 0;
    virtual bool startHooverForAllSections() = 0;
    virtual bool stopHooverForSections() = 0;
    virtual bool startHooverForControlSections() = 0;
    virtual ~AnyFilterManager() {}
};

#endif
