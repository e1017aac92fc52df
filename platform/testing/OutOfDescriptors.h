#pragma once

#include <sys/resource.h>

namespace platform::testing {

// Holds the process out of file descriptors while it lives, as a process with
// many connections open under a low `ulimit -n` is for a moment: the soft
// limit of open files is lowered to the lowest descriptor that is free, so
// every open, socket or pipe fails with EMFILE, and it is put back as it was
// when this goes. It acts on the whole process, so its other threads fail
// their opens meanwhile too: hold it around the one call under test.
class OutOfDescriptors {
public:
    OutOfDescriptors();
    ~OutOfDescriptors();
    OutOfDescriptors(const OutOfDescriptors&) = delete;
    OutOfDescriptors& operator=(const OutOfDescriptors&) = delete;

    // False where the limit could not be lowered; nothing is held then.
    bool holds() const { return lowered_; }

private:
    rlimit before_{};
    bool lowered_ = false;
};

} // namespace platform::testing
