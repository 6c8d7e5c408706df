/*
 * Turns a network id into the tuning address of the transport stream that its NIT links to. The
 * search takes one NIT from the hub, walks its linkage descriptors in order, and looks for the
 * linked stream among that NIT's own entries. The first entry with a usable delivery descriptor
 * fills the output and ends the search; when there is none, the output is left as it was.
 * Terrestrial frequencies also pass through the country's channel plan, because their address
 * holds a channel index instead of a frequency.
 */
#include "slx/guide/NordigBarkerChannelFinder.h"

#include "profile/ProfileAccessors.h"
#include "slx/acquisition/NITEntry.h"
#include "slx/acquisition/AnyNITHubAccessor.h"
#include "slx/descriptors/CableDeliveryDescriptor.h"
#include "slx/descriptors/LinkageDescriptor.h"
#include "slx/descriptors/SatelliteDeliveryDescriptor.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "slx/selection/RadioFrequencyPlans.h"
#include "slx/tables/NIT.h"

// Keeps only a reference, so the hub accessor must outlive the finder.
NordigBarkerChannelFinder::NordigBarkerChannelFinder(const AnyNITHubAccessor& nitHub) : m_nitHub(nitHub) {}

bool NordigBarkerChannelFinder::terrestrialTunerEnabled() const { return Profile_IsTerrestrialTunerEnabled() != 0; }

bool NordigBarkerChannelFinder::barkerChannelForONID(unsigned id, CountryCode country, const TransportStreamAddress& current,
                                                     TransportStreamAddress& barker, bool fullBand) {
    ArrayOfNITEntry entries;
    m_nitHub.getNITs(entries);
    CountedPointerOfNIT held;
    for (const NITEntry& entry : entries) {
        // The id is compared with the NIT's own network id, not with the original network ids of
        // its entries.
        if (!entry.nit().isNull() && entry.nit()->networkId() == id) {
            held = entry.nit();
            break;
        }
    }
    if (held.isNull()) return false;
    const NIT& nit = *held;
    // There is no count to test: descriptors are read by index until the first null one.
    for (unsigned n = 0;; ++n) {
        Descriptor found = nit.linkageDescriptor(n);
        if (found.isNull()) break;
        LinkageDescriptor linkage(found);
        if (linkage.type() != LINKAGE_TS_CONTAINING_COMPLETE_NETWORK_SI) continue;
        for (NITSubtableConstIterator it = nit.begin(); it != nit.end(); ++it) {
            // Both ids must match, since a transport stream id is unique only within its original
            // network.
            if (it.transportStreamId() != linkage.transportStreamId() || it.originalNetworkId() != linkage.originalNetworkId()) {
                continue;
            }
            Descriptor terrestrial = it.terrestrialDeliveryDescriptor();
            if (!terrestrial.isNull()) {
                // The descriptor counts in units of 10 Hz and the plan in kHz: 47400000 / 100 =
                // 474000 kHz, which is 474 MHz.
                int frequency = static_cast<int>(TerrestrialDeliveryDescriptor(terrestrial).centreFrequency() / 100);
                int channel = channelIndexForFrequency(country, frequency, fullBand);
                // Without a tuner or a matching channel the entry is not given up: its satellite
                // and cable descriptors are still tried.
                if (channel != -1) {
                    barker = TransportStreamAddress(channel, ZAZ_NETWORK_TERRESTRIAL);
                    return true;
                }
            }
            Descriptor satellite = it.satelliteDeliveryDescriptor();
            if (!satellite.isNull()) {
                SatelliteDeliveryDescriptor d(satellite);
                // The NIT says nothing of the receiver's dish setup, so the LNB configuration
                // comes from the current address.
                barker = TransportStreamAddress(d.frequency(), d.polarisation() == 0, d.symbolRate(), current.getLNBConfigID(),
                                                static_cast<ZAZ_CodeRate>(d.FEC()), static_cast<ZAZ_Constellation>(d.modulationType()),
                                                d.isDVBS2Modulation() != 0 ? ZAZ_NETWORK_DVBS2 : ZAZ_NETWORK_DVBS);
                return true;
            }
            Descriptor cable = it.cableDeliveryDescriptor();
            if (!cable.isNull()) {
                CableDeliveryDescriptor d(cable);
                // A cable descriptor with frequency 0 gives no address, and the search goes on
                // with the next entry.
                if (d.frequency() != 0) {
                    barker = TransportStreamAddress(d.frequency(), d.symbolRate(), 8000, static_cast<ModulationType>(d.modulation()));
                    return true;
                }
            }
        }
    }
    return false;
}

int NordigBarkerChannelFinder::channelIndexForFrequency(CountryCode country, int frequency, bool fullBand) const {
    if (!terrestrialTunerEnabled()) return -1;
    RadioFrequencyPlans plans(country, fullBand);
    VhfUhfRange range = plans.getVhfUhfRange();
    // Both tests are needed: nextChannel can run out with -1 or step past the last valid channel.
    for (int channel = range.firstValidChannel(); channel != -1 && channel <= range.lastValidChannel();
         channel = range.nextChannel(channel)) {
        RFChannelDetails details;
        if (plans.getRFChannelDetails(channel, details) && RadioFrequencyPlans::holdsStrictly(details, frequency)) return channel;
    }
    return -1;
}
