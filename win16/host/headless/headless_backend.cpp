/*
 * Plays scripted and queued input to the layer against a virtual clock, and records what the layer
 * asks of the host. waitEvent drives it: it hands out pending_ events first, and once that queue
 * is empty it takes the next script entry, moves clock_ up to its time and runs perform, which
 * queues events or writes a snapshot. Points stay in host pixels inside the backend and become
 * screen pixels as an event leaves. Create checks the options, loads the script and settles the
 * scale before it builds the backend.
 */
#include "host/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <variant>

#include "host/png.h"
#include "win16/vk.h"

namespace win16::host::headless {
namespace {

// Bound for each side of the host surface, which Create checks before any scaling.
constexpr int kMaxScreenSide = 16384;

InputEvent MakeEvent(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

// The modifier flags as they stand with `held` down.
InputEvent KeyEvent(InputEvent::Kind kind, std::uint16_t vk, std::span<const std::uint16_t> held) {
    InputEvent event = MakeEvent(kind);
    event.vk = vk;
    event.shift = std::ranges::find(held, VK_SHIFT) != held.end();
    event.ctrl = std::ranges::find(held, VK_CONTROL) != held.end();
    event.alt = std::ranges::find(held, VK_MENU) != held.end();
    return event;
}

}  // namespace

// `script` has to be in time order, as LoadScript returns it, since waitEvent looks no further
// than the next entry. The pointer starts at the centre of the host surface: (320, 240) on 640 x
// 480.
HeadlessBackend::HeadlessBackend(Size surface, std::vector<ScriptEntry> script, int scale)
    : surface_(surface),
      scale_(scale),
      script_(std::move(script)),
      cursor_{surface.width / 2, surface.height / 2} {}

// Returns nothing when no input is due by the deadline. With entries at 100 and 400 and a deadline
// of 250, the first call moves the clock to 100 and runs the first entry; if that queued one
// event, a second call with the same deadline leaves the clock at 250.
std::optional<InputEvent> HeadlessBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    ++waits_;
    // A deadline already past means "do not wait": what is due now still comes first.
    if (deadline) deadline = std::max(*deadline, clock_);
    // Loops because an entry need not queue anything: a snapshot leaves pending_ empty, and the
    // next entry is then tried in the same call.
    for (;;) {
        if (!pending_.empty()) {
            InputEvent event = std::move(pending_.front());
            pending_.pop_front();
            // The pointer is where the mouse said it went; the layer sees the pixel of its
            // screen there.
            if (event.kind == InputEvent::Kind::MouseMove ||
                event.kind == InputEvent::Kind::ButtonDown ||
                event.kind == InputEvent::Kind::ButtonUp || event.kind == InputEvent::Kind::Wheel) {
                cursor_ = event.position;
                event.position = scale_.toScreen(event.position);
            }
            return event;
        }
        if (nextEntry_ == script_.size() || (deadline && script_[nextEntry_].time > *deadline)) {
            if (!deadline) return MakeEvent(InputEvent::Kind::Quit);  // nothing can happen any more
            clock_ = *deadline;
            return std::nullopt;
        }
        const ScriptEntry& entry = script_[nextEntry_++];
        // An overdue entry must not turn the clock back: one for 200 met at 350 runs at 350.
        clock_ = std::max(clock_, entry.time);
        perform(entry.action);
    }
}

void HeadlessBackend::queueInput(InputEvent event) { pending_.push_back(std::move(event)); }

// Counts the call even when the rectangle is empty, but an empty one leaves lastDirty_ and the
// bounds alone.
void HeadlessBackend::invalidate(const Rect& dirty) {
    ++invalidations_;
    if (dirty.empty()) return;
    lastDirty_ = dirty;
    // Empty bounds are replaced, not merged, as the min and max below would take in their edges
    // too.
    if (dirtyBounds_.empty()) {
        dirtyBounds_ = dirty;
        return;
    }
    // The smallest rectangle around both: (10, 10, 20, 20) and (15, 5, 40, 12) give (10, 5, 40,
    // 20).
    dirtyBounds_ = {std::min(dirtyBounds_.left, dirty.left), std::min(dirtyBounds_.top, dirty.top),
                    std::max(dirtyBounds_.right, dirty.right),
                    std::max(dirtyBounds_.bottom, dirty.bottom)};
}

// A null `sound` is the request to stop. lastSound_ survives it and can still be read afterwards.
void HeadlessBackend::playSound(std::shared_ptr<const Pcm> sound) {
    if (sound) {
        ++soundsStarted_;
        lastSound_ = std::move(sound);
    } else {
        ++soundsStopped_;
    }
}

// waitEvent calls this with pending_ empty, so cursor_ is the pointer's present place when
// queueMoveTo compares with it.
void HeadlessBackend::perform(const ScriptAction& action) {
    using Kind = InputEvent::Kind;
    struct Performer {
        HeadlessBackend& self;
        void operator()(const KeyChord& chord) const { self.queueKeyPress(chord); }
        void operator()(const TypeText& type) const {
            InputEvent event = MakeEvent(Kind::Text);
            event.text = type.text;
            self.pending_.push_back(std::move(event));
        }
        void operator()(const MoveTo& move) const {
            // Unlike queueMoveTo, a scripted move queues its event even when the pointer is
            // already there.
            self.cursor_ = move.position;
            InputEvent event = MakeEvent(Kind::MouseMove);
            event.position = move.position;
            self.pending_.push_back(std::move(event));
        }
        void operator()(const Click& click) const { self.queueClick(click); }
        void operator()(const TurnWheel& turn) const {
            self.queueMoveTo(turn.position);
            InputEvent event = MakeEvent(Kind::Wheel);
            event.wheel = turn.notches;
            event.position = turn.position;
            self.pending_.push_back(std::move(event));
        }
        void operator()(const LoseFocus&) const {
            self.pending_.push_back(MakeEvent(Kind::Deactivate));
        }
        void operator()(const Snapshot& snapshot) const { self.writeSnapshot(snapshot.file); }
        void operator()(const QuitSession&) const {
            self.pending_.push_back(MakeEvent(Kind::Quit));
        }
    };
    std::visit(Performer{*this}, action);
}

// As a keyboard does it: the modifiers go down in order, the key goes down and up, and the
// modifiers come up in reverse; each event carries the modifier state after it.
void HeadlessBackend::queueKeyPress(const KeyChord& chord) {
    using Kind = InputEvent::Kind;
    // ctrl+shift+TAB gives CONTROL down, SHIFT down, TAB down, TAB up, SHIFT up, CONTROL up;
    // first(n) is the modifiers still held at each step.
    const std::span<const std::uint16_t> modifiers = chord.modifiers;
    for (std::size_t i = 0; i < modifiers.size(); ++i)
        pending_.push_back(KeyEvent(Kind::KeyDown, modifiers[i], modifiers.first(i + 1)));

    // A modifier key pressed on its own is held while it is down.
    std::vector<std::uint16_t> held(modifiers.begin(), modifiers.end());
    held.push_back(chord.vk);
    pending_.push_back(KeyEvent(Kind::KeyDown, chord.vk, held));
    // The released key is left out of the held set, so a lone SHIFT reports shift on its KeyDown
    // and not on its KeyUp.
    pending_.push_back(KeyEvent(Kind::KeyUp, chord.vk, modifiers));

    // The test comes before the decrement, so the body sees size - 1 down to 0 and is skipped for
    // an empty list.
    for (std::size_t i = modifiers.size(); i-- > 0;)
        pending_.push_back(KeyEvent(Kind::KeyUp, modifiers[i], modifiers.first(i)));
}

// The pointer goes to `point` first when it is elsewhere, as a hand moves the mouse there.
void HeadlessBackend::queueMoveTo(Point point) {
    if (cursor_ == point) return;
    cursor_ = point;
    InputEvent move = MakeEvent(InputEvent::Kind::MouseMove);
    move.position = point;
    pending_.push_back(std::move(move));
}

void HeadlessBackend::queueClick(const Click& click) {
    using Kind = InputEvent::Kind;
    queueMoveTo(click.position);
    for (const Kind kind : {Kind::ButtonDown, Kind::ButtonUp}) {
        InputEvent event = MakeEvent(kind);
        event.button = click.button;
        event.position = click.position;
        pending_.push_back(std::move(event));
    }
}

// A failure is not returned to the caller: it goes to stderr and snapshotError_, which the next
// good snapshot clears.
void HeadlessBackend::writeSnapshot(const std::filesystem::path& file) {
    std::string error;
    if (!framebuffer_) {
        error = "cannot write '" + file.string() + "': no screen yet";
    } else if (scale_.factor() == 1 ? WritePng(*framebuffer_, file, &error)
                                    : WritePng(ScaledScreen(*framebuffer_, scale_), file, &error)) {
        ++snapshotsWritten_;
        snapshotError_.clear();
        return;
    }
    // The run goes on without it; say so, since nothing else will.
    std::fprintf(stderr, "headless: snapshot at %u ms: %s\n", static_cast<unsigned>(clock_),
                 error.c_str());
    snapshotError_ = std::move(error);
}

namespace {

// There is no device to probe, so the error string is left alone.
bool Available(std::string*) { return true; }

std::unique_ptr<Backend> Create(const BackendOptions& options, std::string* error) {
    const Size screen = options.screen;
    // Auto is let through first, so its value need not lie between the two limits.
    if (options.scale != kAutoScale && (options.scale < kMinScale || options.scale > kMaxScale)) {
        if (error) *error = "headless: bad pixel scale " + std::to_string(options.scale);
        return nullptr;
    }
    if (screen.width <= 0 || screen.height <= 0 || screen.width > kMaxScreenSide ||
        screen.height > kMaxScreenSide) {
        if (error)
            *error = "headless: bad screen size " + std::to_string(screen.width) + "x" +
                     std::to_string(screen.height);
        return nullptr;
    }
    std::vector<ScriptEntry> script;
    if (!options.script.empty()) {
        // Points in the script are host pixels, so they are checked against the host surface and
        // not the scaled screen.
        std::optional<std::vector<ScriptEntry>> loaded = LoadScript(options.script, screen, error);
        if (!loaded) return nullptr;
        script = std::move(*loaded);
    }
    // Nothing is known of a virtual screen's dpi: auto goes by its rows alone.
    ScaleClues clues;
    clues.surface = screen;
    const int scale = options.scale == kAutoScale ? AutoScale(clues) : options.scale;
    return std::make_unique<HeadlessBackend>(screen, std::move(script), scale);
}

}  // namespace
}  // namespace win16::host::headless

namespace win16::host {

const Bootstrap kHeadlessBootstrap{"headless", &headless::Available, &headless::Create};

}  // namespace win16::host
