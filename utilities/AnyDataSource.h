// AnyDataSource: something bytes are read from.
#ifndef UTILITIES_ANYDATASOURCE_H
#define UTILITIES_ANYDATASOURCE_H

class AnyDataSource {
public:
    // Delivers up to n bytes to destination; returns how many were delivered.
    virtual unsigned read(void* destination, unsigned n) = 0;
    virtual ~AnyDataSource() {}
};

#endif
