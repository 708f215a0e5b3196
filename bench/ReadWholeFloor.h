// The plain C way to find the marker: read the whole file into malloc'ed
// memory and memmem it. The floor a patch is compared with.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace kelvra::bench {

// The marker's offset in the file at `path`, or -1; -2 when a step failed.
inline long ReadWholeAndFind(const char* path) {
    static const char Marker[] = "Glarno's\n\xD4\xEF\xD4";
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -2;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return -2;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    auto* data = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    std::size_t got = 0;
    while (data != nullptr && got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    long at = -2;
    if (data != nullptr && got == size) {
        const void* found = ::memmem(data, size, Marker, sizeof Marker - 1);
        at = found == nullptr ? -1 : static_cast<const char*>(found) - data;
    }
    std::free(data);
    return at;
}

}  // namespace kelvra::bench
