/* The floor of novu-skin split as a whole process: cuts the image (first argument) into
 * FOLDER/ss1.bmp ... by the lengths that follow, with 1 MiB reads and writes, each piece written
 * to a temporary, fdatasynced and renamed into place, the folder synced at the end. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static char buffer[1 << 20];

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return 1;
    for (int i = 3; i < argc; ++i) {
        char temporary[4096], target[4096];
        snprintf(temporary, sizeof temporary, "%s/.floor-ss%d.bmp", argv[2], i - 2);
        snprintf(target, sizeof target, "%s/ss%d.bmp", argv[2], i - 2);
        const int out = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0)
            return 1;
        for (long long left = atoll(argv[i]); left > 0;) {
            const ssize_t r = read(in, buffer, left < (long long)sizeof buffer ? (size_t)left : sizeof buffer);
            if (r <= 0)
                return 1;
            for (ssize_t done = 0; done < r;) {
                const ssize_t w = write(out, buffer + done, (size_t)(r - done));
                if (w <= 0)
                    return 1;
                done += w;
            }
            left -= r;
        }
        if (fdatasync(out) != 0 || close(out) != 0 || rename(temporary, target) != 0)
            return 1;
    }
    const int dir = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return dir >= 0 && fsync(dir) == 0 && close(dir) == 0 ? 0 : 1;
}
