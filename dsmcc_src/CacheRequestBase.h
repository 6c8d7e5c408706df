// CacheRequestBase: the common base of the engine's requests: 0 a FileRequest (a file, directory,
// stream or stream event by path), 1 a CacheRequestSSU (a whole module of a data carousel).
#ifndef DSMCC_SRC_CACHEREQUESTBASE_H
#define DSMCC_SRC_CACHEREQUESTBASE_H

class CacheRequestBase {
public:
    virtual ~CacheRequestBase() {}
    virtual int getType() const = 0;
};

#endif
