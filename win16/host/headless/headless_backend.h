// The headless host: a virtual screen, a virtual clock and input from a script.
//
// The clock moves only when the layer waits: to the next script event when one is due by the
// deadline, else to the deadline. So the same script gives the same run every time, as fast as
// the machine allows. Snapshots in the script are written here, when the clock reaches them.
//
// A program that embeds the layer (the tests do) can also drive the backend between the layer's
// calls: queue input, move the clock, and read what the layer asked of the host.
//
// With a pixel scale N the host surface is the size given and the Win16 screen that divided by
// N (host/scale.h): the script's points, queued input and the pointer are host pixels, turned
// into the screen's as the layer takes or asks for them, and a snapshot shows each pixel as an
// N x N block.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/headless/script.h"
#include "host/scale.h"

namespace win16::host::headless {

class HeadlessBackend final : public Backend {
public:
    // `surface`: the host surface, which the Win16 screen is `scale` times smaller than.
    HeadlessBackend(Size surface, std::vector<ScriptEntry> script, int scale = 1);

    std::string_view name() const override { return "headless"; }
    Size screenSize() const override { return scale_.toScreen(surface_); }
    void attach(const Framebuffer& screen) override { framebuffer_ = &screen; }
    std::uint32_t now() override { return clock_; }
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    void invalidate(const Rect& dirty) override;
    void present() override { ++presents_; }
    bool presentHeldAt(std::uint32_t at) const override { return at < heldBefore_; }
    void playSound(std::shared_ptr<const Pcm> sound) override;
    Point cursorPos() const override { return scale_.toScreen(cursor_); }
    void setCursorPos(Point point) override { cursor_ = scale_.toHost(point); }
    void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
    void setTextInput(bool enabled) override { textInput_ = enabled; }
    int pixelScale() const override { return scale_.factor(); }

    // Queues `event` for the layer's next wait, after input already queued and before any
    // later script entry; a mouse event (at a host point) moves the pointer when the layer
    // takes it.
    void queueInput(InputEvent event);
    // Moves the virtual clock on to `ms`; a time already past leaves it where it is. Script
    // entries due by then run at the next wait, at that time.
    void advanceTo(std::uint32_t ms) { clock_ = std::max(clock_, ms); }
    void advanceBy(std::uint32_t ms) { advanceTo(clock_ + ms); }
    // Answers presentHeldAt as a display's pacing would while a refresh lasts: what is drawn
    // for a time before `ms` is not shown before a later refresh (0, the start: nothing is held).
    void holdPresentsBefore(std::uint32_t ms) { heldBefore_ = ms; }

    // What the layer has asked of the host so far.
    bool cursorVisible() const { return cursorVisible_; }
    // Where the pointer is on the host surface.
    Point hostCursor() const { return cursor_; }
    bool textInputEnabled() const { return textInput_; }
    int invalidations() const { return invalidations_; }
    // The last rectangle invalidated, and the bounds of all invalidated since forgetDirty
    // (both empty when there was none).
    Rect lastDirty() const { return lastDirty_; }
    Rect dirtyBounds() const { return dirtyBounds_; }
    void forgetDirty() { dirtyBounds_ = Rect{}; }
    // The screen the layer draws into; null before the session attached it.
    const Framebuffer* screen() const { return framebuffer_; }
    // The sound last started (kept while the layer may still play it); null before any.
    const std::shared_ptr<const Pcm>& lastSound() const { return lastSound_; }
    int presents() const { return presents_; }
    // How often the layer asked for input (waited or looked).
    int waits() const { return waits_; }
    int soundsStarted() const { return soundsStarted_; }
    int soundsStopped() const { return soundsStopped_; }
    int snapshotsWritten() const { return snapshotsWritten_; }
    // Why the last snapshot could not be written; empty when all went well.
    const std::string& snapshotError() const { return snapshotError_; }

private:
    // Runs one script entry at the current time: queues the input it makes, or writes a snapshot.
    void perform(const ScriptAction& action);
    void queueKeyPress(const KeyChord& chord);
    void queueMoveTo(Point point);
    void queueClick(const Click& click);
    void writeSnapshot(const std::filesystem::path& file);

    Size surface_;
    PixelScale scale_;
    std::vector<ScriptEntry> script_;
    std::size_t nextEntry_ = 0;
    std::deque<InputEvent> pending_;  // made by an entry already run, due now
    std::uint32_t clock_ = 0;
    std::uint32_t heldBefore_ = 0;
    const Framebuffer* framebuffer_ = nullptr;

    Point cursor_;  // host pixels
    bool cursorVisible_ = true;
    bool textInput_ = true;
    int invalidations_ = 0;
    Rect lastDirty_;
    Rect dirtyBounds_;
    int presents_ = 0;
    int waits_ = 0;
    int soundsStarted_ = 0;
    int soundsStopped_ = 0;
    std::shared_ptr<const Pcm> lastSound_;
    int snapshotsWritten_ = 0;
    std::string snapshotError_;
};

}  // namespace win16::host::headless
