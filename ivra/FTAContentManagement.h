// FTAContentManagement: the output content protection of the set-top object: the HDCP protector,
// one AACS protector per tuner, and per tuner a free-to-air content management cache and its
// processor, made in that order and deleted in reverse. The processor of tuner 0 takes the
// control API's HDCP default behaviour.
#ifndef IVRA_FTACONTENTMANAGEMENT_H
#define IVRA_FTACONTENTMANAGEMENT_H

#include <memory>
#include <vector>

class AnyEITCache;
class AnyNITHub;
class AnyNowNextUpdatePublisher;
class AnySDTBATHub;
class AnyServiceLookupProvider;
class AnyServiceStatusPublisher;
class ContentProtectorAACS;
class ContentProtectorHDCP;
class FTAContentManagementCache;
class FreeviewHDContentManagementProcessor;

class FTAContentManagement {
public:
    FTAContentManagement();
    ~FTAContentManagement();

    bool initialise(unsigned tuners, AnyNITHub& nitHub, AnySDTBATHub& sdtHub, AnyEITCache& eitCache, AnyNowNextUpdatePublisher& nowNext,
                    AnyServiceStatusPublisher& status, AnyServiceLookupProvider& services);

    ContentProtectorHDCP* contentProtectorHDCP() const { return m_hdcp.get(); }
    ContentProtectorAACS* contentProtectorAACS(unsigned tuner) const;
    FreeviewHDContentManagementProcessor* contentManagementProcessor(unsigned tuner = 0) const;

private:
    FTAContentManagement(const FTAContentManagement&) = delete;
    FTAContentManagement& operator=(const FTAContentManagement&) = delete;

    std::unique_ptr<ContentProtectorHDCP> m_hdcp;
    std::vector<std::unique_ptr<ContentProtectorAACS>> m_aacs;
    std::vector<std::unique_ptr<FTAContentManagementCache>> m_caches;
    std::vector<std::unique_ptr<FreeviewHDContentManagementProcessor>> m_processors;
};

#endif
