// CADeliverySystemDescriptors: after a CA module's tune-only request, the location's delivery
// descriptor is reported back rewritten with what the tuner actually tuned: frequency, and the
// transmission parameters the front end found.
#ifndef SLX_CADELIVERYSYSTEMDESCRIPTORS_H
#define SLX_CADELIVERYSYSTEMDESCRIPTORS_H

#include "porting/tuners/zaz_tuner.h"

#include <memory>

class CADeliverySystemDescriptors {
public:
    // An owned byte buffer.
    class Container {
    public:
        // Frees any previous buffer and makes size zeroed bytes (none for 0; length 0 when the
        // memory is not there).
        void createBuffer(unsigned size);
        unsigned char* body() { return m_body.get(); }
        const unsigned char* body() const { return m_body.get(); }
        unsigned length() const { return m_length; }

    private:
        std::unique_ptr<unsigned char[]> m_body;
        unsigned m_length = 0;
    };

    // Rewrites a terrestrial (0x5A), satellite (0x43) or cable (0x44) delivery descriptor of at
    // least 13 bytes from the tuning parameters; any other content is left alone. Satellite and
    // cable modulation and symbol rate change only after a blind tune. Each field is cleared
    // before the tuned value goes in.
    static void update(Container& container, const ZAZ_TuneToParams& tuning);
};

#endif
