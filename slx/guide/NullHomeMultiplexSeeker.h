// NullHomeMultiplexSeeker: the seeker the set-top root object gives the EIT cache; it seeks
// nothing.
#ifndef SLX_NULLHOMEMULTIPLEXSEEKER_H
#define SLX_NULLHOMEMULTIPLEXSEEKER_H

#include "slx/guide/AnyHomeMultiplexSeeker.h"

class NullHomeMultiplexSeeker : public AnyHomeMultiplexSeeker {};

#endif
