// WaitCursor: the hourglass over the whole program while a long operation runs inline. The
// cursor comes back when the object goes out of scope (or at Done()), also when the operation
// ends with an exception.
#pragma once

namespace platform {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    // Gives the cursor back before the end of the scope.
    void Done();

private:
    bool active_ = false;
};

}   // namespace platform
