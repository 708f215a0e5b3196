// The spare descriptors: the null device opened read-only, closed on exec.
#include <fcntl.h>
#include <unistd.h>

#include "SpareDescriptors.h"

namespace kelvra {

SpareDescriptors::SpareDescriptors() noexcept {
    // Retake opens only into slots equal to NoFileHandle, so this must come first.
    handles_.fill(NoFileHandle);
    Retake();
}

SpareDescriptors::~SpareDescriptors() {
    Release();
}

void SpareDescriptors::Release() noexcept {
    for (FileHandle& handle : handles_) {
        if (handle != NoFileHandle) {
            ::close(static_cast<int>(handle));
            // Marks the slot empty, so that a second Release, or the destructor, does not close a
            // number the process has since reused.
            handle = NoFileHandle;
        }
    }
}

void SpareDescriptors::Retake() noexcept {
    for (FileHandle& handle : handles_) {
        if (handle == NoFileHandle) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            // A failed open leaves the slot empty, for a later Retake to try again.
            handle = fd >= 0 ? fd : NoFileHandle;
        }
    }
}

}  // namespace kelvra
