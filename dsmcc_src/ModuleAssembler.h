// ModuleAssembler: the modules whose DDB sections arrive on one PID of a carousel, and the
// handling of each DSM-CC section received there (object carousels: UK over-air download, UK
// MHEG, HbbTV and DVB object carousels): a boot DSI names the service gateway, a DII describes
// modules (made in the table of the PID that carries them), a DDB fills its module. Each section
// gives a status for the carousel. A section that is not whole, fails its CRC or does not read
// as a DSM-CC message is dropped (status 5). Runs under the engine's main mutex.
#ifndef DSMCC_SRC_MODULEASSEMBLER_H
#define DSMCC_SRC_MODULEASSEMBLER_H

#include <map>
#include <memory>
#include <vector>

class AnyModuleCarousel;
class AnyModuleGarbage;
class Basic_Section;
class CacheManager;
class DSMCC_Visitor;
class Module;

class ModuleAssembler {
public:
    // The carousel id of a stream whose PMT entry names none: its DSI's id is taken as it is.
    static const unsigned kUnknownCarouselId = 0xDEADBEEF;
    enum SectionStatus : unsigned {
        STATUS_NOTHING = 0,        // nothing for the carousel
        STATUS_BOOT_DSI = 1,       // a new boot DSI; the service gateway's module was requested
        STATUS_WANTED_MODULE = 2,  // a wanted module became complete
        STATUS_DII_FOUND = 3,      // a DII let a waiting DII request find its module
        STATUS_SSU_DII = 4,        // an SSU DII was taken (data carousels, read by their stream)
        STATUS_NOT_LOADABLE = 5    // not a loadable DSM-CC section, or another message
    };

    // Locked modules the table drops go to garbage when one is given, else are kept aside here.
    ModuleAssembler(AnyModuleCarousel& carousel, CacheManager& cache, unsigned pid, unsigned carouselType,
                    unsigned carouselId, AnyModuleGarbage* garbage = nullptr);
    ~ModuleAssembler();

    // Handles one whole section of length bytes.
    unsigned AcceptNewSection(const unsigned char* section, unsigned length);
    // Handles a section already loaded (parsed) from the bytes at section.
    unsigned AcceptParsedSection(const Basic_Section& parsed, const unsigned char* section);
    // DSIs count only on the boot PID of the carousel.
    void setBootPid(bool boot) { m_boot = boot; }
    bool isBootPid() const { return m_boot; }
    unsigned GetPid() const { return m_pid; }

    // Makes a module (with a memory storage) in the table; the existing one when there is one.
    Module* CreateModule(unsigned moduleId);
    Module* FindModule(unsigned moduleId) const;
    // Drops the module from the table; a locked one is kept aside until it is unlocked.
    bool DeleteModule(unsigned moduleId);
    // Lets every module accept the visitor until one answers false.
    bool Accept(DSMCC_Visitor& visitor);
    unsigned moduleCount() const { return unsigned(m_modules.size()); }
    const std::map<unsigned, std::unique_ptr<Module>>& modules() const { return m_modules; }
    // Deletes the dropped modules kept aside that are no longer locked.
    void collectGarbage();
    unsigned garbageCount() const { return unsigned(m_garbage.size()); }

private:
    ModuleAssembler(const ModuleAssembler&) = delete;
    ModuleAssembler& operator=(const ModuleAssembler&) = delete;

    void dropModule(std::unique_ptr<Module> module);
    unsigned processDSI(const Basic_Section& section, const unsigned char* bytes);
    unsigned processDII(const Basic_Section& section, const unsigned char* bytes);
    unsigned processDDB(const Basic_Section& section, const unsigned char* bytes);

    AnyModuleCarousel& m_carousel;
    CacheManager& m_cache;
    unsigned m_pid;
    unsigned m_carouselType;
    unsigned m_carouselId;
    AnyModuleGarbage* m_garbageSink;
    bool m_boot = false;
    unsigned m_dsiCrc = 0;
    std::map<unsigned, std::unique_ptr<Module>> m_modules;
    std::vector<std::unique_ptr<Module>> m_garbage;
};

#endif
