// The boot loader's environment and the flash partitions by name.
//
// The boot loader keeps its environment variables as records at the start of the flash
// partition named "nvram", read and changed in place through "/dev/mtdblock<N>" (on a PC an
// image file under the root folder). Records, scanned over at most 2048 bytes: a type byte
// (0 ends the environment, 1 a variable, others are skipped), a length (one byte for odd types,
// two bytes big-endian for even ones) and that many data bytes; a variable's data is a flags
// byte and the text NAME=VALUE without terminator. Every read and write holds the environment
// semaphore.
#ifndef PORTING_SYSTEM_ZAZ_CFE_ENV_H
#define PORTING_SYSTEM_ZAZ_CFE_ENV_H

enum {
    ZAZ_CFE_ENV_AREA = 2048,       // bytes of the partition scanned for records
    ZAZ_CFE_VALUE_SIZE = 256,      // a value buffer of this size holds any stored value
    ZAZ_CFE_MAX_NAME_AND_VALUE = 253
};

// The number N of the flash partition called name in "/proc/mtd" (its line "mtdN: ... "name""),
// or -1.
int get_mtd_device_no(const char* name);

// Creates the environment semaphore (start-up calls it first of all).
void zaz_CfeEnvInit(void);

// Copies the variable's value with a terminating zero into value (ZAZ_CFE_VALUE_SIZE bytes):
// 1 when found, else 0.
int read_cfe_env(const char* name, char* value);
// Sets the variable, creating it when missing: 1 when every byte was written, else 0. A value of
// the same length is written over the copy reads find (the first). A value of another length
// moves the variable to the end, dropping any further copy of the name, so that reads see the
// new value; the other records keep their order and bytes.
// A name and value longer than 253 bytes together, an empty name or a name holding "=" is
// refused before anything changes.
int write_cfe_env(const char* name, const char* value);

// Takes a MAC address written with dashes ("00-11-22-33-44-55"), turns the dashes into colons in
// the caller's text, ends it after 17 characters and stores it as "ETH0_HWADDR". 0 for a null
// text or any other form, else the write's result.
int zaz_CfeSetMacAddress(char* text);

// The boot loader's version: the 8 bytes at 0x1FFF8 of the partition "loader", "Loader" or
// "cfe" (the first that exists), terminated, into text (9 bytes). 1 when a byte was read.
int ZAZ_GetBootloaderVersion(char* text);

#endif
