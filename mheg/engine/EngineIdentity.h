// The engine's identity and what it can do: the identifiers ("MHGZQT" and "DSMZQT" with the
// version digits, "UEPDTG106"), the WhoAmI string, the answers to GetEngineSupport's feature
// strings, and the identification-screen detector fed with the keys no link took, whose screens
// are drawn on the engine's renderer. Engine thread only.
#ifndef MHEG_ENGINE_ENGINEIDENTITY_H
#define MHEG_ENGINE_ENGINEIDENTITY_H

#include "mheg/engine/AnyMHEGProfile.h"

namespace hal {
class AnySurface;
}  // namespace hal

#include <string>

// The three version digits ("760" for the PC's profile): the first three of the software
// profile's MHEG identifier, "000" without one.
const char* getVersionDigits();
// 9; out: the engine identifier (not the caller's).
int getMHEGIdentifier(const unsigned char*& out);
int getDSMCCIdentifier(const unsigned char*& out);
const char* getUniversalEngineProfile(MHEGProfile profile);
// Owned (delete[]): the download's name and the software version in hexadecimal; null without a
// name.
char* OADIdentifier();
// The WhoAmI string in a new array (delete[]), not terminated; its length (out null when the
// allocation failed).
unsigned whoAmI(unsigned char*& out);

// The feature string (a writable copy: the parsers write terminators into it).
bool getEngineSupport(char* feature);
bool VersionMatch(const char* feature);
bool VersionMatchesDIRU(const char* begin, const char* end);
bool VersionMatchesOAD(const char* begin, const char* end);
bool MpegScalingSupport(int xScale, int yScale);
bool MpegOffsetSupport(int offset);
bool oneParam(char* feature, int* value);
// A new zero-terminated copy (delete[]) of the text between "(" and ")".
bool oneParam(char* feature, char*& text);
bool twoParam(char* feature, int* first, int* second);
bool threeParam(char* feature, int* first, int* second, int* third);

// The identification-screen detector: the keys (UserInput codes) of two hidden sequences of six,
// each followed by 0 (code 5).
void vdetect(unsigned char key);
void vremove();
// 0 none, 1 the identification screen, 2 the WhoAmI response (shown or, without a renderer, due).
int identificationScreenShown();
// The surface of the shown screen (null when none is on the renderer).
hal::AnySurface* identificationSurface();
// The texts of the two screens.
std::string identificationScreenText();
std::string whoAmIScreenText();

#endif
