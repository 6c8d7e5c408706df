// AnyDsmccFileAccess: a custom file accessor that may take over the engine's boot application
// search and file opens (no product accessor is built in; the hook is installed through
// DsmccCustomFileAccess). searchBootApplication answers whether it handled the search for the
// name; openFile gives the open result (a DsmccError value); closeFile closes what it opened.
#ifndef SLX_DSMCC_ANYDSMCCFILEACCESS_H
#define SLX_DSMCC_ANYDSMCCFILEACCESS_H

class FileRequest;

class AnyDsmccFileAccess {
public:
    virtual bool searchBootApplication(const char* name) = 0;
    virtual unsigned openFile(FileRequest& request) = 0;
    virtual void closeFile(FileRequest& request) = 0;
    virtual ~AnyDsmccFileAccess() {}
};

#endif
