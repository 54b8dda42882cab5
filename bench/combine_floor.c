/* The floor of novu-skin combine as a whole process: joins the files named after the folder with
 * 1 MiB reads and writes into a temporary there, fdatasyncs it and renames it over out.bmp, then
 * writes a 95-line text the same way as out.txt. No journal, no checks beyond the calls' results. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char buffer[1 << 20];

static int writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t w = write(fd, data, size);
        if (w <= 0)
            return -1;
        data += w;
        size -= (size_t)w;
    }
    return 0;
}

static int replace(const char *folder, const char *name, int (*fill)(int fd, void *), void *context)
{
    char temporary[4096], target[4096];
    snprintf(temporary, sizeof temporary, "%s/.floor-%s", folder, name);
    snprintf(target, sizeof target, "%s/%s", folder, name);
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || fill(fd, context) != 0 || fdatasync(fd) != 0 || close(fd) != 0)
        return -1;
    return rename(temporary, target);
}

struct Files
{
    int count;
    char **paths;
};

static int join(int out, void *context)
{
    const struct Files *files = context;
    for (int i = 0; i < files->count; ++i) {
        const int in = open(files->paths[i], O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return -1;
        ssize_t r;
        while ((r = read(in, buffer, sizeof buffer)) > 0)
            if (writeAll(out, buffer, (size_t)r) != 0)
                return -1;
        if (r < 0 || close(in) != 0)
            return -1;
    }
    return 0;
}

static int text(int out, void *context)
{
    (void)context;
    char lines[95 * 8];
    size_t size = 0;
    for (int line = 1; line <= 95; ++line)
        size += (size_t)snprintf(lines + size, sizeof lines - size, "%d\r\n", line);
    return writeAll(out, lines, size);
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    struct Files files = {argc - 2, argv + 2};
    if (replace(argv[1], "out.bmp", join, &files) != 0 || replace(argv[1], "out.txt", text, NULL) != 0)
        return 1;
    const int dir = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return dir >= 0 && fsync(dir) == 0 && close(dir) == 0 ? 0 : 1;
}
