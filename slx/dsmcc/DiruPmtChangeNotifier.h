// DiruPmtChangeNotifier: registers a PMT change client with the host for one source, and asks
// the host for a service's PMT again.
#ifndef SLX_DSMCC_DIRUPMTCHANGENOTIFIER_H
#define SLX_DSMCC_DIRUPMTCHANGENOTIFIER_H

class AnyDiruHost;
class AnyDiruPmtChangeClient;

class DiruPmtChangeNotifier {
public:
    DiruPmtChangeNotifier(AnyDiruHost& host, int sourceId, AnyDiruPmtChangeClient& client)
        : m_host(host), m_sourceId(sourceId), m_client(client) {}
    ~DiruPmtChangeNotifier() { deregisterPmtObserver(); }

    // True when registered afterwards.
    bool registerPmtObserver();
    void deregisterPmtObserver();
    // Only while registered: the host delivers that PMT again through the call-back.
    void requestPmtForService(int serviceId);
    bool isRegistered() const { return m_registered; }

    // The host's call-back (on its PMT thread): an update with a section, a removal without.
    static void dsmccPmtChangedCallback(int programNumber, const unsigned char* pmt, unsigned length,
                                        int numberOfPmtsInPat, void* changeClient);

private:
    DiruPmtChangeNotifier(const DiruPmtChangeNotifier&) = delete;
    DiruPmtChangeNotifier& operator=(const DiruPmtChangeNotifier&) = delete;

    AnyDiruHost& m_host;
    int m_sourceId;
    AnyDiruPmtChangeClient& m_client;
    bool m_registered = false;
};

#endif
