// AnyServiceFilter: which services of the application's list, by view position, an operation
// takes.
#ifndef IVRA_ANYSERVICEFILTER_H
#define IVRA_ANYSERVICEFILTER_H

class AnyServiceFilter {
public:
    virtual ~AnyServiceFilter() {}
    virtual bool accept(int position) const = 0;
};

#endif
