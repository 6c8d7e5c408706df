// The libdvbpsi side of the SI benchmarks: the decoder callbacks a benchmark counts with, and the
// subtable demux's call-back that attaches the decoder of each new SI table to its PID's handle.
// It includes dvbpsi.h (which refuses to be included twice) for the benchmark.
#ifndef BENCH_DVBPSISIDECODERS_H
#define BENCH_DVBPSISIDECODERS_H

#include <cstddef>
#include <cstdint>
#include <stdbool.h>
#include <sys/types.h>

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/demux.h>
#include <dvbpsi/bat.h>
#include <dvbpsi/eit.h>
#include <dvbpsi/nit.h>
#include <dvbpsi/sdt.h>
#include <dvbpsi/tot.h>
}

struct DvbpsiSiDecoders {
    dvbpsi_sdt_callback sdt;  // SDT actual and other
    dvbpsi_bat_callback bat;
    dvbpsi_eit_callback eit;  // every EIT table
    dvbpsi_nit_callback nit;  // NIT actual and other
    dvbpsi_tot_callback tot;  // TDT and TOT
    void* data;               // handed to each callback
};

// The subtable demux's call-back, with a DvbpsiSiDecoders as its data.
inline void attachSiDecoder(dvbpsi_t* handle, uint8_t tid, uint16_t extension, void* decoders) {
    const DvbpsiSiDecoders& d = *static_cast<const DvbpsiSiDecoders*>(decoders);
    if (tid == 0x42 || tid == 0x46) {
        dvbpsi_sdt_attach(handle, tid, extension, d.sdt, d.data);
    } else if (tid == 0x4A) {
        dvbpsi_bat_attach(handle, tid, extension, d.bat, d.data);
    } else if (tid >= 0x4E && tid <= 0x6F) {
        dvbpsi_eit_attach(handle, tid, extension, d.eit, d.data);
    } else if (tid == 0x40 || tid == 0x41) {
        dvbpsi_nit_attach(handle, tid, extension, d.nit, d.data);
    } else if (tid == 0x70 || tid == 0x73) {
        dvbpsi_tot_attach(handle, tid, extension, d.tot, d.data);
    }
}

#endif
