// IVRAServiceUserDataInfo: the format of the application's user data: its identifier (0 to
// 65535, part of the stored list's version) and its size in bytes per service.
#ifndef SLX_IVRASERVICEUSERDATAINFO_H
#define SLX_IVRASERVICEUSERDATAINFO_H

struct IVRAServiceUserDataInfo {
    int id;
    int size;
};

#endif
