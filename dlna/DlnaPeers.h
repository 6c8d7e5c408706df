// The DLNA kit's porting call-backs that the kit of this system does not call itself (GLib opens
// its own sockets, formats its own texts and reads its own clock), besides those it does call
// (declared in the kit's header). They complete the kit's porting interface and keep the
// behaviour the kit's callers rely on.
#ifndef DLNA_DLNAPEERS_H
#define DLNA_DLNAPEERS_H

#include "platform/dlnakit/dlnakit.h"

#include <cstddef>
#include <cstdint>

// A date of the kit: year (full), month 0-11, day, weekday (0 Sunday), day of the year, hour,
// minute, second, 0.
struct dlna_date_ {
    int32_t year, month, day, weekday, yearDay, hour, minute, second, reserved;
};

// Files.
int dlnaFileWritePeer(int handle, const void* data, int length);
int dlnaFileSeekPeer(int handle, int32_t offset, int whence);
int dlnaFileSeek64PeerForward(int handle, const uint32_t offset[2], uint32_t position[2]);
int dlnaFileSeek64PeerBackward(int handle, const uint32_t amount[2], uint32_t position[2]);
int dlnaFileSeek64PeerCurrent(int handle, const uint32_t amount[2], uint32_t position[2]);
int dlnaFileSeek64Peer(int handle, const uint32_t offset[2]);
int dlnaFileDeletePeer(const char* path);
int dlnaFileSystemGetAvailSpacePeer(const char* path);
int dlnaRenameFilePeer(const char* from, const char* to);
int dlnaGenerateNewFileNamePeer(const char* directory, char* buffer, int size);

// Memory.
void* dlna_memory_zeroalloc(size_t size);

// Network.
int dlnaNetInitializePeer();
int dlnaNetFinalizePeer();
int dlnaSockSetPriority(int socket, int priority);
int dlnaTCPOpenPeer(int family);
int dlnaTCPServerOpenPeer(int family);
int dlnaTCPClosePeer(int socket);
int dlnaTCPIsConnectedPeer(int socket);
int dlnaTCPConnectPeer(int socket, const dlna_address_* address, int port);
int dlnaTCPReadPeer(int socket, void* buffer, int size);
int dlnaTCPWritePeer(int socket, const void* data, int size);
int dlnaTCPBindPeer(int socket, const dlna_address_* address, int port);
int dlnaTCPListenPeer(int socket, int backlog);
int dlnaTCPAcceptPeer(int socket, dlna_address_* address, int* port);
int dlnaTCPGetLocalAddrPortPeer(int socket, dlna_address_* address, int* port);
int dlnaTCPGetRemoteAddrPortPeer(int socket, dlna_address_* address, int* port);
int dlnaUDPOpenPeer(int family);
int dlnaUDPClosePeer(int socket);
int dlnaUDPSendToPeer(int socket, const void* data, int length, const dlna_address_* address, int port);
int dlnaUDPRecvFromPeer(int socket, void* buffer, int size, dlna_address_* address, int* port);
int dlnaUDPBindPeer(int socket, const dlna_address_* address, int port);
int dlnaUDPSetOptionPeer(int socket, int option, int value);
int dlnaMulticastInterfacePeer(int socket, const dlna_address_* address, int family);
int dlnaMulticastJoinPeer(int socket, const dlna_address_* group, const dlna_address_* interface, ...);
int dlnaMulticastLeavePeer(int socket, const dlna_address_* group, const dlna_address_* interface, ...);
int dlnaTCPGetHostByNamePeer(const char* name, dlna_address_* address);
int dlna_inet_aton(const char* text, dlna_address_* address);
const char* dlna_inet_ntoa(const dlna_address_* address);
int dlna_inet_iptomac(...);
// Membership of a multicast group on an interface (IP-level options 5 and 6).
int ZAZ_SocketMulticastAddMembership(int socket, uint32_t group, uint32_t interface);
int ZAZ_SocketMulticastDropMembership(int socket, uint32_t group, uint32_t interface);

// Strings and characters.
size_t dlna_strlen(const char* text);
int dlna_strcmp(const char* a, const char* b);
int dlna_strncmp(const char* a, const char* b, size_t n);
char* dlna_strcpy(char* to, const char* from);
char* dlna_strncpy(char* to, const char* from, size_t n);
char* dlna_strdup(const char* text);
const char* dlna_strstr(const char* text, const char* part);
const char* dlna_strchr(const char* text, int c);
const char* dlna_strrchr(const char* text, int c);
char* dlna_strcat(char* to, const char* from);
char* dlna_strncat(char* to, const char* from, size_t n);
size_t dlna_strspn(const char* text, const char* accept);
int dlna_atoi(const char* text);
unsigned long dlna_strtoul(const char* text, char** end, int base);
long dlna_strtol(const char* text, char** end, int base);
int dlna_tolower(int c);
int dlna_toupper(int c);
int dlna_strcmp_nocase(const char* a, const char* b);
int dlna_strncmp_nocase(const char* a, const char* b, size_t n);
int dlna_isspace(int c);
int dlna_isalpha(int c);
int dlna_isalnum(int c);
int dlna_isxdigit(int c);
int dlna_isdigit(int c);
int dlna_isstringofdigits(const char* text);

// Renderer player, volume and interfaces (besides those the kit calls).
#include "porting/media/zaz_stc.h"
int dlnaPlayerFastForwardPeer(void* handle, int speed);
int dlnaPlayerRewindPeer(void* handle, int speed);
int dlnaPlayerSlowForwardPeer(void* handle, int speed);
int dlnaPlayerFastRewindPeer(void* handle, int speed);
int dlnaPlayerSlowRewindPeer(void* handle, int speed);
int dlnaPlayerSeekBytesPeer(void* handle, uint64_t bytes);
int dlnaPlayerGetCounterSizePeer(void* handle, zidad_uint64s* bytes);
int dlnaPlayerGetCounterPosPeer(void* handle, zidad_uint64s* bytes, void* reserved);
int dlnaPlayerGetSeekCapabilityPeer(void* handle, int* bits);
// Pairs (numerator, denominator) into speeds; 17, or -1 when capacity is below 17.
int dlnaPlayerGetAllowedPlaySpeedPeer(void* player, int32_t* speeds, int capacity);
int dlnaPlayerWritePeer(...);
int dlnaPlayerReadPeer(...);
int dlnaPlayerSetItemGroupPeer(...);
int dlnaPlayerGetItemGroupPeer(...);
int dlnaPlayerGetVolumeDBPeer(...);
int dlnaPlayerSetVolumeDBPeer(...);
int dlnaPlayerGetVolumeDBRangePeer(...);
int dlnaPlayerGetSupportedChannelsPeer(void* volume, int* count, int32_t* channels);
int dlnaNetIfInterfaceStartPeer(...);
int dlnaNetIfInterfaceStopPeer(...);

// Time, sleep and random numbers.
int32_t dlna_time_currenttime(int32_t* out);
int32_t dlna_timeval_get(dlna_timeval_* value);
int dlna_time_utcdate(int32_t seconds, dlna_date_* date);
size_t dlna_time_format(char* buffer, size_t size, const char* format, const dlna_date_* date);
int dlna_time_localdate(...);
void dlna_time_usleep(int32_t microseconds);
void dlnaThreadSleepPeer(uint32_t microseconds);
void dlna_set_random_seed(unsigned seed);
int dlna_random(int n);

#endif
