#include "app/mediabrowser/DeleteDirectory.h"

#include "ivra/IVRADirectoryIterator.h"
#include "utilities/QuoltTracer.h"

#include <vector>

namespace {
QuoltTracer s_tracer("app/mediabrowser/deletedirectory", true);

int deleteDirectoryHelper(const IVRAFilePath& folder, AnyIVRAFileFilter& filter, IVRAFilePath& failedPath, UString& failedName) {
    int remembered = IVRAFilePath::SUCCESS;
    IVRADirectoryIterator entries(folder);
    for (; entries.isValid(); entries.next()) {
        const IVRAFilePath& path = entries.path();
        if (entries.info().isDirectory()) {
            int inside = deleteDirectoryHelper(path, filter, failedPath, failedName);
            if (!failedPath.isEmpty()) return inside;
            if (inside != IVRAFilePath::SUCCESS) {
                remembered = inside;
                continue;
            }
            int deleted = path.deleteDirectory();
            if (deleted != IVRAFilePath::SUCCESS && deleted != IVRAFilePath::NOT_EMPTY) remembered = deleted;
        } else if (filter.isIncluded(path, entries.info().name())) {
            int deleted = path.deleteFile();
            if (deleted != IVRAFilePath::SUCCESS) {
                failedPath = path;
                failedName = entries.info().name();
                trace_output(&s_tracer, 3, 1, 0, trace_string("\"%s\" not deleted: %d\n", path.getRawPath(), deleted));
                return deleted;
            }
        }
    }
    if (entries.isError() && remembered == IVRAFilePath::SUCCESS) return IVRAFilePath::FAILURE;
    return remembered;
}
}  // namespace

int recursiveDeleteDirectory(const IVRAFilePath& path, AnyIVRAFileFilter& filter, IVRAFilePath& failedPath, UString& failedName) {
    if (!path.isDirectory()) return path.deleteFile();
    failedPath = IVRAFilePath();
    failedName = UString();
    int contents = deleteDirectoryHelper(path, filter, failedPath, failedName);
    if (contents != IVRAFilePath::SUCCESS) return contents;
    return path.deleteDirectory();
}
