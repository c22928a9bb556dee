#include "support/layer_fixture.h"

namespace zanto::test {

std::optional<win16::host::InputEvent> QuietBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    if (!pendingInput.empty()) {
        win16::host::InputEvent event = pendingInput.front();
        pendingInput.erase(pendingInput.begin());
        return event;
    }
    // Quit when nothing can happen any more, or when a test has run far past what it meant to.
    if (!deadline || *deadline > giveUpAt) return win16::host::InputEvent{};
    if (*deadline > clock) clock = *deadline;
    return std::nullopt;
}

void QuietBackend::playSound(std::shared_ptr<const win16::host::Pcm> sound) {
    if (sound) {
        ++soundsStarted;
        lastSound = std::move(sound);
    } else {
        ++soundsStopped;
    }
}

}  // namespace zanto::test
