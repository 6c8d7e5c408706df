// The simulated box's network: which interfaces the porting layer may change.
//
// A box owns its network interfaces. A PC has no network of the box's own: the porting layer may
// bring interfaces up or down, set their flags and addresses and change routes only inside the
// network namespace named in
//   <root>/sys/quolt/net/namespace   the namespace as "/proc/self/ns/net" names it, "net:[...]"
// (a namespace a test or a developer made for the simulated box). Anywhere else, and always
// without a root folder, the network is the host's own and is left as it is.
#ifndef PLATFORM_KERNEL_PLAT_NETWORK_H
#define PLATFORM_KERNEL_PLAT_NETWORK_H

// True when the calling thread's network belongs to the simulated box. Otherwise false, with
// *why (when given) set to a constant text saying why the network is not the box's.
bool plat_network_owned(const char** why);

#endif
