// AnyOpaqueDeletableData: caller data handed through the service selection and back with its
// status reports; the receiver only deletes it and asks its identity.
#ifndef SLX_ANYOPAQUEDELETABLEDATA_H
#define SLX_ANYOPAQUEDELETABLEDATA_H

class AnyOpaqueDeletableData {
public:
    virtual ~AnyOpaqueDeletableData() {}
    virtual int identity() const = 0;
};

#endif
