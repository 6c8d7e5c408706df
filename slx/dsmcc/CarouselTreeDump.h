// CarouselTreeDump: copies the tree of the service's mounted carousel into a folder of the host's
// file system through the client file interface, as a client sees it: every directory a folder,
// every file that arrives its bytes; stream and stream event objects, and objects whose module
// never completes (the request fails after its time-out), are left out. Names are written as the
// carousel reader of the tools writes them (bytes outside printable ASCII, "%", "," and "/" as
// %XX); a name that is empty, "." or ".." is not followed. The listing of one directory is
// available on its own (list).
#ifndef SLX_DSMCC_CAROUSELTREEDUMP_H
#define SLX_DSMCC_CAROUSELTREEDUMP_H

#include <string>
#include <vector>

class QuoltDsmcc;

class CarouselTreeDump {
public:
    struct Counts {
        unsigned directories = 0;
        unsigned files = 0;
        unsigned failed = 0;  // requests that failed or were refused
        unsigned others = 0;  // streams and stream events
        unsigned long bytes = 0;
    };

    // waitMs bounds the wait for each batch of requests: the objects of one level of the tree
    // are asked for together, in batches of kBatch.
    CarouselTreeDump(QuoltDsmcc& engine, unsigned waitMs) : m_engine(engine), m_waitMs(waitMs) {}

    // The names bound in the directory at path; false when it cannot be read as a directory.
    bool list(const std::string& path, std::vector<std::string>& names);
    // Writes the tree below path (a directory of the carousel) into folder, which is emptied
    // first; false when path is no readable directory.
    bool dump(const std::string& path, const std::string& folder, Counts& counts);

    // The reader's form of a name.
    static std::string escapeName(const std::string& name);

private:
    struct Entry;
    enum { kBatch = 128 };
    // Opens every path together, waits until all completed (or waitMs passed), keeps what each
    // gave and closes it.
    void openAll(std::vector<Entry>& entries);

    QuoltDsmcc& m_engine;
    unsigned m_waitMs;
};

#endif
