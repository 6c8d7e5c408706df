// The OIPF capability answers of the browser (0, the engine's success, from each; the answer in
// the output).
#ifndef OOIF_DAVEDCAPABILITIES_H
#define OOIF_DAVEDCAPABILITIES_H

class DavedCapabilities {
public:
    int getXmlCapabilities(const char** out) const;
    int hasCapability(const char* name, int* out) const;
    int getExtraSDVideoDecodes(double* out) const;
    int getExtraHDVideoDecodes(double* out) const;
    int isObjectSupported(const char* mimeType, int* out) const;
};

#endif
