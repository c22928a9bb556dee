// SIGINT and SIGTERM as bytes on a pipe, for a backend's wait that polls its display's
// connection itself: a signal that comes outside the wait is still there when the wait starts,
// so the run ends at once rather than whenever the display next sends something.
#pragma once

namespace win16::host {

class SignalPipe {
public:
    // Catches the two signals; the handlers before (SDL's own, which only mark a quit for its
    // next pump) are put back when this goes. One at a time.
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // The end to poll; -1 when no pipe could be made (the signals are then left as they were).
    int fd() const;
    // Whether a signal came since the last call; empties the pipe.
    bool take();

private:
    bool owns_ = false;  // this one caught the signals
};

}  // namespace win16::host
