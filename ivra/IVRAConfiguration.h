// IVRAConfiguration: which delivery systems the middleware builds for, from the software profile.
#ifndef IVRA_IVRACONFIGURATION_H
#define IVRA_IVRACONFIGURATION_H

class IVRAConfiguration {
public:
    // Terrestrial tuning is always built: the profile's setting is read (so that it shows among
    // the settings in use) but does not change the answer.
    static bool isTerrestrialTunerEnabled();
    // Cable tuning only when the profile's cable support setting is exactly 1.
    static bool isCableTunerEnabled();

private:
    IVRAConfiguration() = delete;
};

#endif
