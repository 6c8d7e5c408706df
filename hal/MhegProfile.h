// The MHEG engine's current profile as the graphics layer sees it: the engine installs its query
// (its DIRU_GetProfile) when it starts; until then no profile is current. The text command gives
// glyphs a vertical tolerance of 2 pixels under profile 4.
#ifndef HAL_MHEGPROFILE_H
#define HAL_MHEGPROFILE_H

namespace hal {

typedef int (*MhegProfileQuery)();

// Installs the query (null removes it).
void setMhegProfileQuery(MhegProfileQuery query);
// The profile the query reports; -1 without a query.
int currentMhegProfile();

}  // namespace hal

#endif
