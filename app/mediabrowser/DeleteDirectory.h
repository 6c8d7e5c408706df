// recursiveDeleteDirectory: deletes a folder tree file by file under a file filter (or a single
// file). Files the filter excludes stay, and so do the folders that hold them: inside the tree
// that is no error, for the top folder the result is 2 (not empty). The first file that cannot
// be deleted stops the deletion and is named by failedPath and failedName. Returns an
// IVRAFilePath result: 0 success, 1 not found, 2 not empty, 6 failure.
#ifndef APP_MEDIABROWSER_DELETEDIRECTORY_H
#define APP_MEDIABROWSER_DELETEDIRECTORY_H

#include "ivra/AnyIVRAFileFilter.h"
#include "ivra/IVRAFilePath.h"
#include "utilities/UString.h"

int recursiveDeleteDirectory(const IVRAFilePath& path, AnyIVRAFileFilter& filter, IVRAFilePath& failedPath, UString& failedName);

#endif
