// DSMCC_Visitor: a walk over the objects and modules of the carousels. Each visit answers whether
// the walk should go on.
#ifndef DSMCC_SRC_DSMCC_VISITOR_H
#define DSMCC_SRC_DSMCC_VISITOR_H

class AnyModuleCarousel;
class BIOP_Directory;
class BIOP_File;
class BIOP_StreamEventMessage;
class BIOP_StreamMessage;
class Module;

class DSMCC_Visitor {
public:
    virtual bool Visit(BIOP_StreamMessage& stream) = 0;
    virtual bool Visit(BIOP_StreamEventMessage& streamEvent) = 0;
    virtual bool Visit(BIOP_File& file) = 0;
    virtual bool Visit(BIOP_Directory& directory) = 0;
    virtual bool Visit(Module& module, AnyModuleCarousel* carousel) = 0;
    virtual ~DSMCC_Visitor() {}
};

#endif
