/*
 * Translates between terrestrial addresses and tuning parameters, and decides when the tuner cache
 * has to be stored. Before a tune, constructTuneToParams looks the channel up in a plan; after a
 * lock, constructAddress and validateTuneToParams compare the frequency the tuner reports with the
 * plan's bands. A new configuration renumbers the channels, so it clears the cache, whose callback
 * sets the dirty flag that writeToPersistentStorage acts on. That flag is atomic and its callback
 * takes no mutex, so the cache may report a change while the traits hold theirs.
 */
#include "slx/selection/TerrestrialTunerTraits.h"

#include "slx/core/AntennaConfiguration.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/TerrestrialTunerCache.h"

namespace {

// The frequency search's plan, as the traits use it.
RadioFrequencyPlans frequencySearchPlan() { return RadioFrequencyPlans(RadioFrequencyPlans::FREQUENCY_SEARCH, false); }

}  // namespace

TerrestrialTunerTraits::TerrestrialTunerTraits(TerrestrialTunerCache& cache, AnyTerrestrialTunerCacheSerialiser& serialiser)
    : m_cache(cache), m_dirty(false), m_serialiser(serialiser) {}

bool TerrestrialTunerTraits::initialise() {
    if (!m_mutex.initialise()) return false;
    // Attached only once the mutex exists; after a failed initialise the cache does not report to
    // these traits.
    m_cache.attach(*this);
    return true;
}

bool TerrestrialTunerTraits::setRFPlanConfiguration(const TerrestrialTunerConfiguration& configuration) {
    {
        ZidadMutexLock lock(m_mutex);
        // An equal configuration keeps the cache, since its entries still belong to the same
        // channel numbers.
        if (configuration == m_configuration) return false;
        m_configuration = configuration;
    }
    // Cleared once the configuration is taken; the cache tells us (dirty) outside our lock.
    m_cache.clear();
    return true;
}

TerrestrialTunerConfiguration TerrestrialTunerTraits::configuration() const {
    ZidadMutexLock lock(m_mutex);
    return m_configuration;
}

// Returns a plan built from one consistent set of values, which the caller then uses without the
// lock.
RadioFrequencyPlans TerrestrialTunerTraits::countryPlan() const {
    ZidadMutexLock lock(m_mutex);
    return RadioFrequencyPlans(m_configuration.country, m_configuration.option1, m_configuration.option2,
                               m_configuration.fullBand, CABLE_CHANNEL_BANDWIDTH_DEFAULT);
}

ZAZ_Network TerrestrialTunerTraits::constructTunerId(unsigned tunerIndex, ZAZ_TunerId& id) const {
    id.kind = 0;
    id.networks = ZAZ_NETWORK_TERRESTRIAL;
    id.index = tunerIndex;
    return ZAZ_NETWORK_TERRESTRIAL;
}

// Sets only these members and leaves the others as the caller had them, which is why
// constructTuneToParams empties the structure first.
void TerrestrialTunerTraits::getDefaultTuneToParams(ZAZ_TuneToParams& tuning) const {
    tuning.searchFlag = 1;
    tuning.networkType = ZAZ_NETWORK_TERRESTRIAL;
    tuning.frequency = 0;
    tuning.isDvbT2 = 0;
    tuning.plpId = 0;
    tuning.fineTuneOffset = 0;
}

// A false for an invalid address leaves tuning untouched; a false for a channel without details
// leaves the defaults in it, with frequency 0.
bool TerrestrialTunerTraits::constructTuneToParams(const TransportStreamAddress& address, ZAZ_TuneToParams& tuning) const {
    if (!address.isValid()) return false;
    tuning = ZAZ_TuneToParams();
    getDefaultTuneToParams(tuning);
    RFChannelDetails details;
    // A frequency-search step returns early with the search bandwidth, so any hierarchy or PLP in
    // the address is ignored for it.
    if (address.channelNumber() >= RadioFrequencyPlans::FREQUENCY_SEARCH_START_INDEX) {
        if (!frequencySearchPlan().getFrequencySearchRFChannelDetails(address.channelNumber(), details)) return false;
        tuning.networkType = ZAZ_NETWORK_TERRESTRIAL;
        tuning.frequency = static_cast<uint32_t>(details.frequency());
        tuning.bandwidth = ZAZ_BANDWIDTH_SEARCH;
        tuning.searchFlag = 1;
        return true;
    }
    if (!countryPlan().getRFChannelDetails(address.channelNumber(), details)) return false;
    tuning.frequency = static_cast<uint32_t>(details.frequency());
    // A channel of 8000 kHz becomes 8 MHz and one of 7000 kHz becomes 7 MHz; 7500 itself still
    // counts as 7 MHz.
    tuning.bandwidth = details.bandwidth() > 7500 ? ZAZ_BANDWIDTH_8MHZ : ZAZ_BANDWIDTH_7MHZ;
    // Replaces the default type, so a DVB-T2 address is tuned as DVB-T2.
    tuning.networkType = address.getNetworkType();
    if (address.isHierarchical()) {
        // The tuning parameters know a hierarchical stream only by its hierarchy member.
        tuning.hierarchy = 1;
        tuning.highPriority = address.isLowPriority() ? 0 : 1;
        tuning.searchFlag = 0;
    } else {
        tuning.hierarchy = 0;
        tuning.highPriority = 1;
        tuning.searchFlag = 1;
    }
    if (address.getPlpId() != TransportStreamAddress::NO_PLP) {
        tuning.isDvbT2 = 1;
        tuning.plpId = static_cast<uint8_t>(address.getPlpId());
    }
    return true;
}

// The address is input as well as output: its channel number selects the plan to search, and it
// stays unchanged when no channel holds the frequency.
bool TerrestrialTunerTraits::constructAddress(const ZAZ_TuneToParams& tuning, TransportStreamAddress& address) const {
    int channel = -1;
    if (address.channelNumber() >= RadioFrequencyPlans::FREQUENCY_SEARCH_START_INDEX) {
        // Steps are 250 kHz apart and their bands do not overlap: the step of the frequency is
        // the only one that can hold it.
        RadioFrequencyPlans plan = frequencySearchPlan();
        RFChannelDetails details;
        int step = 0;
        plan.getFrequencySearchChannelIndex(static_cast<int>(tuning.frequency), step);
        // The computed step is only a candidate; a frequency on the edge of its band or outside it
        // leaves channel at -1.
        if (plan.getFrequencySearchRFChannelDetails(step, details) && RadioFrequencyPlans::holdsStrictly(details, tuning.frequency)) {
            channel = step;
        }
    } else {
        countryPlan().channelHoldingFrequency(tuning.frequency, channel);
    }
    if (channel < 0) return false;
    TransportStreamAddress found(channel, tuning.cellId, static_cast<ZAZ_Network>(tuning.networkType));
    if (tuning.hierarchy != 0) {
        found.setHierarchy(true);
        if (tuning.highPriority == 0) found.setLowPriority(true);
    }
    // Overrides the type handed to the constructor above: the address carries the terrestrial
    // type, and a DVB-T2 lock shows in its PLP.
    found.setNetworkType(NETWORK_TERRESTRIAL);
    if (tuning.isDvbT2 != 0) found.setPlpId(tuning.plpId);
    address = found;
    return true;
}

bool TerrestrialTunerTraits::validateTuneToParams(const ZAZ_TuneToParams& tuning, const TransportStreamAddress& address) const {
    RFChannelDetails details;
    bool found = address.channelNumber() >= RadioFrequencyPlans::FREQUENCY_SEARCH_START_INDEX
                     ? frequencySearchPlan().getFrequencySearchRFChannelDetails(address.channelNumber(), details)
                     : countryPlan().getRFChannelDetails(address.channelNumber(), details);
    // In a band from 470000 to 478000 kHz, 474000 passes and 478000 does not.
    return found && RadioFrequencyPlans::holdsStrictly(details, tuning.frequency);
}

// True means that the supply voltage changed, which the tuner controller takes as the sign to
// reopen the tuner. The address plays no part.
bool TerrestrialTunerTraits::configureAntenna(const TransportStreamAddress&, const AntennaConfiguration& requested,
                                              AntennaConfiguration& applied) const {
    if (requested.voltage() == applied.voltage()) return false;
    applied.setVoltage(requested.voltage());
    return true;
}

bool TerrestrialTunerTraits::writeToPersistentStorage() const {
    // Held across the write, so the configuration stored beside the cache cannot change halfway.
    ZidadMutexLock lock(m_mutex);
    if (!m_dirty.load()) return true;
    // Cleared before writing: a change the write does not see marks the traits dirty again.
    m_dirty.store(false);
    if (m_serialiser.write(m_cache, m_configuration)) return true;
    // Marked again so that the next call retries the write.
    m_dirty.store(true);
    return false;
}

bool TerrestrialTunerTraits::readFromPersistentStorage() {
    ZidadMutexLock lock(m_mutex);
    if (!m_serialiser.read(m_cache, m_configuration)) return false;
    // Entries inserted during the read may have set the flag through the callback. It is cleared
    // afterwards because cache and storage now agree.
    m_dirty.store(false);
    return true;
}

AnyTunerCache* TerrestrialTunerTraits::getTunerCache(NetworkType) const { return &m_cache; }
