// ElementaryStream: one PID of the current service that carries DSM-CC sections, with what its
// PMT entry said: carousel type, up to ten component tags, carousel id, boot flags and priority,
// service boot information; and the host filter the filter manager keeps on it. On a stream of
// an SSU data carousel it also keeps, during a download, the DII transaction id of the SSU DSI
// meant for this receiver and the SSU DII that describes the modules (the image's parts).
#ifndef SLX_DSMCC_ELEMENTARYSTREAM_H
#define SLX_DSMCC_ELEMENTARYSTREAM_H

#include "dsmcc_src/ModuleAssembler.h"
#include "dsmcc_src/DownloadInfoIndicationSSU.h"
#include "slx/dsmcc/ServiceBootInfo.h"

#include <memory>

class AnyModuleCarousel;
class AnyModuleGarbage;
class AnySsuStreamContext;
class Basic_Section;
class CacheManager;
class DSMCC_Visitor;
class Module;
class ModuleAssembler;

class ElementaryStream {
public:
    enum { kTagSlots = 10 };
    static const unsigned kNoCarouselId = ModuleAssembler::kUnknownCarouselId;

    ElementaryStream(unsigned pid, bool carouselIdFound, unsigned carouselId, int carouselType,
                     const int (&tags)[kTagSlots], bool mhegBoot, bool oadBoot, bool streamDescriptors,
                     unsigned bootPriority);

    ~ElementaryStream();

    bool initialise() { return true; }
    // Gives the stream its module table for the carousel (replacing any earlier one), which was
    // mounted from a boot stream of that carousel type and id. Modules the table drops while their
    // files are open go to garbage.
    void attachCarousel(AnyModuleCarousel& carousel, CacheManager& cache, int carouselType, unsigned carouselId,
                        AnyModuleGarbage* garbage = nullptr);
    // One whole section of this PID: the section status for the carousel (5 for a section that is
    // not a loadable DSM-CC message). The DSI and DII of an SSU data carousel count only with the
    // session's SSU context (status 4 for an SSU DII taken); without one they give 0.
    unsigned AcceptNewSection(const unsigned char* section, AnySsuStreamContext* ssu = nullptr);
    // The SSU DII held; null when none. Its modules' processed flags are the open strategy's.
    DownloadInfoIndicationSSU* getSsuDii() const { return m_ssuDii.get(); }
    // Forgets the SSU DII and empties the module table and the module cache.
    void ResetSsuCache();
    Module* FindModule(unsigned moduleId) const;
    Module* CreateModule(unsigned moduleId);
    bool DeleteModule(unsigned moduleId);
    bool Accept(DSMCC_Visitor& visitor);
    unsigned moduleCount() const;
    // Whether a carousel is attached, so that modules can be made (the session's main mutex held).
    bool carouselAttached() const { return m_assembler != nullptr; }
    ModuleAssembler* assembler() const { return m_assembler.get(); }

    void getCarouselInfo(bool& carouselIdFound, unsigned& carouselId, int& carouselType, bool& mhegBoot,
                         bool& oadBoot, unsigned& bootPriority) const;
    // This PID when the low eight bits of the tag are one of the component tags, else 0x2000.
    unsigned getPidFromAssociationTag(unsigned tag) const;

    unsigned GetPid() const { return m_pid; }
    void setPid(unsigned pid) { m_pid = pid; }
    int carouselType() const { return m_carouselType; }
    bool carouselIdFound() const { return m_carouselIdFound; }
    unsigned carouselId() const { return m_carouselId; }
    unsigned bootPriority() const { return m_bootPriority; }
    const int* tags() const { return m_tags; }
    bool isBootPid() const { return m_boot; }
    bool isMhegBootPid() const { return m_mhegBoot; }
    bool isOadBootPid() const { return m_oadBoot; }
    bool isStreamDescriptorStream() const { return m_streamDescriptors; }
    void setBootPid(bool flag);
    void setMhegBootPid(bool flag) { m_mhegBoot = flag; }
    void serviceBootInfoFound(const ServiceBootInfo& info) { m_serviceBootInfo = info; }
    void getServiceBootInfo(ServiceBootInfo& info) const { info = m_serviceBootInfo; }

    // The host filter on this PID (null when none); set and cancelled by the filter manager.
    void* sectionFilter() const { return m_filter; }
    void setSectionFilter(void* filter) { m_filter = filter; }

private:
    unsigned m_pid;
    bool m_carouselIdFound;
    unsigned m_carouselId;
    int m_carouselType;
    int m_tags[kTagSlots];
    bool m_mhegBoot;
    bool m_oadBoot;
    bool m_streamDescriptors;
    unsigned m_bootPriority;
    bool m_boot = false;
    void* m_filter = nullptr;
    ServiceBootInfo m_serviceBootInfo;
    std::unique_ptr<ModuleAssembler> m_assembler;
    // What the module table was made with, to make it again on an SSU cache reset.
    AnyModuleCarousel* m_carousel = nullptr;
    CacheManager* m_cache = nullptr;
    int m_tableCarouselType = 0;
    unsigned m_tableCarouselId = 0;
    AnyModuleGarbage* m_garbage = nullptr;
    // SSU data carousel: the version of the DSI taken (0xFFFF none) and its DII transaction id.
    unsigned m_ssuDsiVersion = 0xFFFF;
    bool m_ssuDsiSeen = false;
    unsigned m_diiTransactionId = 0;
    std::unique_ptr<DownloadInfoIndicationSSU> m_ssuDii;

    unsigned processSsuDsi(const Basic_Section& parsed, const unsigned char* section, AnySsuStreamContext& ssu);
    unsigned processSsuDii(const Basic_Section& parsed, const unsigned char* section, AnySsuStreamContext& ssu);
};

#endif
