// AnyModuleDatabase: the modules of the carousel's elementary streams, by module id and the PID
// their DDB sections come on.
#ifndef SLX_DSMCC_ANYMODULEDATABASE_H
#define SLX_DSMCC_ANYMODULEDATABASE_H

class AnyModuleCarousel;
class Module;

class AnyModuleDatabase {
public:
    virtual Module* findModule(unsigned moduleId, unsigned pid) = 0;
    // A new module in the table of the stream of pid; null when there is no such stream.
    virtual Module* createModule(AnyModuleCarousel& carousel, unsigned moduleId, unsigned pid) = 0;
    virtual bool deleteModule(unsigned moduleId, unsigned pid) = 0;
    virtual ~AnyModuleDatabase() {}
};

#endif
