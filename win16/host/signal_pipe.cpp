/*
 * Turns a caught signal into a byte in a process-wide pipe, which the owning object offers for
 * polling and drains.
 */
#include "host/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace win16::host {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
int gPipe[2] = {-1, -1};
struct sigaction gBefore[2];

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gPipe[1], &byte, 1);
}

}  // namespace

SignalPipe::SignalPipe() {
    // Non-blocking ends keep the handler from stalling on a full pipe and let take() stop at an
    // empty one.
    if (gPipe[0] >= 0 || pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    owns_ = true;
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &gBefore[i]);
}

SignalPipe::~SignalPipe() {
    if (!owns_) return;
    // The old handlers return before the ends close, so OnSignal is not left writing to a closed
    // descriptor.
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &gBefore[i], nullptr);
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

int SignalPipe::fd() const { return owns_ ? gPipe[0] : -1; }

bool SignalPipe::take() {
    // Twenty waiting bytes take reads of 16 and 4, yet give one true.
    bool came = false;
    char bytes[16];
    while (owns_ && ::read(gPipe[0], bytes, sizeof bytes) > 0) came = true;
    return came;
}

}  // namespace win16::host
