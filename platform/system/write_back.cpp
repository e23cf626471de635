// Early writing of bulk files to the disk.
#include "platform/system/write_back.h"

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

} // namespace platform
