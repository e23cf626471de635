// Early writing of bulk files to the disk.
#include "platform/system/write_back.h"

#include "platform/system/hooks.h"

#include <QFileDevice>
#include <fcntl.h>

namespace platform {

void StartWriteBack(QFileDevice &file)
{
    if (!file.flush())
        return;
#ifdef SYNC_FILE_RANGE_WRITE
    if (const int fd = file.handle(); fd >= 0)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool SyncToDisk(QFileDevice &file)
{
    const int fd = file.handle();
    return file.flush() && fd >= 0 && hooks().syncFile(fd);
}

} // namespace platform
