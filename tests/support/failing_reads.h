// A disk that cannot read some bytes of a file, for the repair's reading of a damaged file's pages
// (hooks().readFile): a read that reaches the bytes from `from` up to `to` answers EIO, every
// time or only its first `times` times (a fault that passes), and every other read is the
// system's. Whatever thread reads. The system's reads come back at its end.
#pragma once

#include "platform/system/hooks.h"

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>

namespace testsupport {

class FailingReads {
public:
    static constexpr int Lasting = -1;

    FailingReads(qint64 from, qint64 to, int times = Lasting)
        : system_(platform::hooks().readFile), state_(std::make_shared<State>())
    {
        state_->left = times;
        const bool lasting = times == Lasting;
        platform::hooks().readFile = [from, to, lasting, state = state_, system = system_](
                                         int fd, void *into, qint64 size, qint64 offset) {
            ++state->reads;
            if (offset < to && offset + size > from && (lasting || state->left.fetch_sub(1) > 0)) {
                ++state->failed;
                errno = EIO;
                return qint64(-1);
            }
            return system(fd, into, size, offset);
        };
    }
    ~FailingReads() { platform::hooks().readFile = system_; }
    FailingReads(const FailingReads &) = delete;
    FailingReads &operator=(const FailingReads &) = delete;

    // How many reads failed, and how many were asked for, since it was armed.
    int Failed() const { return state_->failed; }
    int Reads() const { return state_->reads; }

private:
    struct State {
        std::atomic<int> left{0}, failed{0}, reads{0};
    };
    std::function<qint64(int, void *, qint64, qint64)> system_;
    std::shared_ptr<State> state_;
};

}   // namespace testsupport
