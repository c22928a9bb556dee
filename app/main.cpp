// The host program: host options, the backend, the session, then the saver's WinMain.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <iostream>

#include "app/check.h"
#include "app/import.h"
#include "app/options.h"
#include "app/saver_settings.h"
#include "app/scale_setting.h"
#include "host/backend.h"
#include "host/module.h"
#include "host/png.h"
#include "host/scale.h"
#include "resources/module.h"
#include "saver/public.h"
#include "session/drive_c.h"
#include "session/session.h"

// The icon of the program's windows, 64 x 64 R G B A bytes (made by the build, dist/).
extern const unsigned char res_window_icon_rgba[];
extern const std::size_t res_window_icon_rgba_size;

namespace {

constexpr std::uint32_t kHeadlessRunFor = 10000;
constexpr int kWindowIconSize = 64;

void OnSignal(int) { win16::host::RequestEnd(); }

std::filesystem::path ProgramDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// Another instance of the module holds the lock beside drive C: while it runs; the saver then
// sees a previous instance, as the platform told a second copy of a module.
class InstanceLock {
public:
    explicit InstanceLock(const std::filesystem::path& driveC) {
        std::filesystem::path file = driveC;
        file += ".lock";
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~InstanceLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Whether another instance was found running.
    bool otherRunning() const { return fd_ >= 0 && !held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Whether the environment names a display to show the saver on.
bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// The sdl host shows the saver on X11 (Xwayland in a Wayland session): SDL's own Wayland driver
// gives it no surface to draw into. Where both displays are named, SDL is given the X one alone,
// unless SDL_VIDEODRIVER names the driver to take.
void SdlOnX11() {
    if (std::getenv("SDL_VIDEODRIVER")) return;
    if (const char* x = std::getenv("DISPLAY"); x && *x) unsetenv("WAYLAND_DISPLAY");
}

bool WaylandNamed() {
    const char* value = std::getenv("WAYLAND_DISPLAY");
    return value && *value;
}

int Fail(const std::string& message) {
    std::cerr << "zanto: " << message << "\n";
    return 2;
}

// The program's modes: the first whose option is given runs, the saver's run when none is.
// Each brings its lines of --help: those of a host option (with the others), or those of a
// formation-pack tool, which need no saver running.
struct Mode {
    bool (*given)(const zanto::app::Options&);
    int (*run)(zanto::app::Options&);
    // The settings of one run name a formation file that must be there before it starts.
    bool checksFormation;
    enum Part { HostOption, PackTool } part;
    const char* help;
};

int RunHelp(zanto::app::Options&);

int RunImportMode(zanto::app::Options& options) { return zanto::app::RunImport(options, std::cout, std::cerr); }

int RunCheckMode(zanto::app::Options& options) { return zanto::app::RunCheck(options, std::cout, std::cerr); }

int RunVersion(zanto::app::Options&) {
    // The first line is the man page's header: the version and the date of the build.
    std::cout << "zanto " << ZANTO_VERSION << " (" << ZANTO_DATE << ")\nmodule " << zanto::kModule.name
              << ", \"" << win16::host::drive_c::Utf8(zanto::kModule.description) << "\"\n";
    return 0;
}

int RunSaver(zanto::app::Options& options);

const Mode kModes[] = {
    {[](const zanto::app::Options& o) { return o.help; }, RunHelp, false, Mode::HostOption,
     "  --help, --version\n"},
    {[](const zanto::app::Options& o) { return o.importFrom.has_value(); }, RunImportMode, false, Mode::PackTool,
     "  --import ARCHIVE|FOLDER put an LZH or ZIP archive (Shift-JIS names) or a folder\n"
     "                          into drive C:, where its formation files name their\n"
     "                          files (else C:\\WINDOWS\\ZANTO); one line for each file;\n"
     "                          all or nothing, under a lock on drive C:; exit 0 when\n"
     "                          every file is in place, 1 when one is left out or one\n"
     "                          its formation names is missing, or nothing is written\n"
     "                          (a different file of the same name, a full disk, more\n"
     "                          than 4,096 members)\n"
     "  --select[=NAME]         with --import: make the pack's formation file (NAME,\n"
     "                          when it holds several) the current one in control.ini\n"
     "  --replace               with --import: replace files of the same name and other\n"
     "                          bytes (without it nothing is written when there are any)\n"},
    {[](const zanto::app::Options& o) { return o.check; }, RunCheckMode, false, Mode::PackTool,
     "  --check [FORMATION]     what run mode does with a formation file (a DOS path, a\n"
     "                          host path with '/', or the current one): one line for\n"
     "                          each line of the file; exit 0 when it runs as written,\n"
     "                          1 when something falls back\n"},
    {[](const zanto::app::Options& o) { return o.version; }, RunVersion, true, Mode::HostOption, ""},
    {[](const zanto::app::Options&) { return true; }, RunSaver, true, Mode::HostOption, ""},
};

int RunHelp(zanto::app::Options&) {
    std::string hostOptions, packTools;
    for (const Mode& mode : kModes) (mode.part == Mode::HostOption ? hostOptions : packTools) += mode.help;
    std::cout << zanto::app::HelpText(hostOptions, packTools);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = zanto::app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) return Fail(error);
    // The X display given is the one SDL and Xlib open, as they read it, and no other.
    if (options->display) {
        setenv("DISPLAY", options->display->c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
    }
    for (const Mode& mode : kModes) {
        if (!mode.given(*options)) continue;
        // A formation file the saver could not be given is told before anything is shown.
        if (mode.checksFormation && options->settings.formation &&
            !zanto::app::FormationSetting("--formation", *options->settings.formation, &error))
            return Fail(error);
        return mode.run(*options);
    }
    return 0;  // the saver's run is always given
}

namespace {

int RunSaver(zanto::app::Options& options) {
    using namespace win16;
    std::string error;
    // The backend: as asked, else wayland where WAYLAND_DISPLAY names a compositor, else sdl where
    // a display is there, else headless with a snapshot.
    // Hack mode draws into a given X window, so it is sdl or nothing.
    const host::Bootstrap* bootstrap = &host::kHeadlessBootstrap;
    std::string why;
    std::optional<std::uint32_t> hackWindow;
    if (options.hackMode()) {
        hackWindow = zanto::app::HackWindow(options, std::getenv(zanto::app::kHackWindowVariable), &error);
        if (!hackWindow) return Fail(error);
        SdlOnX11();
        if (!host::kSdlBootstrap.available(&why)) return Fail("no display for the window to draw into: " + why);
        bootstrap = &host::kSdlBootstrap;
    } else if (options.backend == "wayland") {
        if (!host::kWaylandBootstrap.available(&why)) return Fail("no compositor for the wayland backend: " + why);
        bootstrap = &host::kWaylandBootstrap;
    } else if (options.backend == "sdl") {
        SdlOnX11();
        if (!host::kSdlBootstrap.available(&why)) return Fail("no display for the sdl backend: " + why);
        bootstrap = &host::kSdlBootstrap;
    } else if (!options.backend && WaylandNamed() && host::kWaylandBootstrap.built) {
        // A Wayland session runs the saver on the compositor itself, not through Xwayland.
        if (!host::kWaylandBootstrap.available(&why)) return Fail(why);
        bootstrap = &host::kWaylandBootstrap;
    } else if (!options.backend) {
        SdlOnX11();
        if (host::kSdlBootstrap.available(&why)) {
            bootstrap = &host::kSdlBootstrap;
        } else if (DisplayNamed()) {
            // A display that is named but cannot be reached is a fault to tell, not a reason to
            // run unseen (and write a snapshot the user never asked for).
            return Fail(why);
        } else {
            if (!options.snapshot) options.snapshot = "zanto.png";
            std::cerr << "zanto: no display (" << why << "); running headless, the screen goes to "
                      << options.snapshot->string() << "\n";
        }
    }
    bool headless = bootstrap == &host::kHeadlessBootstrap;

    const std::filesystem::path driveC = options.root ? *options.root : zanto::app::DefaultDriveC();
    host::BackendOptions backendOptions;
    backendOptions.scale = zanto::app::ChosenScale(options.scale, driveC, std::cerr);
    backendOptions.window = options.window;
    backendOptions.screen = {options.screenWidth, options.screenHeight};
    if (options.script) backendOptions.script = options.script->string();
    backendOptions.hostWindow = hackWindow;
    if (res_window_icon_rgba_size == std::size_t{kWindowIconSize} * kWindowIconSize * 4)
        backendOptions.icon = {kWindowIconSize, {res_window_icon_rgba, res_window_icon_rgba_size}};
    // Only the running saver covers the screen; its settings are windows on the desktop.
    backendOptions.desktopWindows = !hackWindow && !zanto::app::IsRunCommand(options.commandLine);
    auto backend = bootstrap->create(backendOptions, &error);
    if (!backend) return Fail(error);

    host::SessionConfig config;
    config.driveC = driveC;
    config.programDir = ProgramDir();
    config.runFor = options.runFor;
    if (headless && !config.runFor) config.runFor = kHeadlessRunFor;
    if (options.trace) config.tracePath = *options.trace;
    std::error_code ec;
    std::filesystem::create_directories(config.driveC, ec);
    if (!host::StartSession(std::move(backend), config, &error)) return Fail(error);
    if (headless) {
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
    }

    // In hack mode the locker decides how many savers run (one for each monitor, a preview
    // beside them): none of them is told of another.
    std::optional<InstanceLock> lock;
    if (!hackWindow) lock.emplace(config.driveC);
    HINSTANCE instance = host::LoadModule(zanto::kModule);
    if (!zanto::app::OverrideSettings(options.settings, instance, &error)) return Fail(error);
    HINSTANCE previous =
        lock && lock->otherRunning() ? HINSTANCE(static_cast<WORD>(instance.value() + 16)) : HINSTANCE();
    std::string commandLine = host::drive_c::Cp932(options.commandLine).value_or(options.commandLine);

    // The snapshot shows the screen as the run ends: before teardown when the session is asked
    // to end (--run-for, a script's quit, a signal), else as the module left it; each pixel as
    // the block it is shown as.
    auto snapshot = [&] {
        std::string why;
        const host::PixelScale scale(host::CurrentBackend().pixelScale());
        if (!options.snapshot) return;
        const bool written = scale.factor() == 1
                                 ? host::WritePng(host::Screen(), *options.snapshot, &why)
                                 : host::WritePng(host::ScaledScreen(host::Screen(), scale), *options.snapshot, &why);
        if (!written) std::cerr << "zanto: " << why << "\n";
    };
    host::SetBeforeEnd(snapshot);

    SHORT exitCode = zanto::WinMain(instance, previous, commandLine.data(), SW_SHOWNORMAL);
    host::RunBeforeEnd();
    // The window to draw into went away: the run could not be shown.
    if (std::string failure = host::CurrentBackend().failure(); !failure.empty()) {
        std::cerr << "zanto: " << failure << "\n";
        exitCode = 2;
    }
    host::Trace(host::TraceEvent::Exit, std::to_string(exitCode));
    // A trace that stopped short is told of once, and the run does not pass as a clean one. The
    // saver itself ran on: a lost trace line is no reason to end it (or to lift its lock).
    if (std::string failure = host::TraceFailure(); !failure.empty()) {
        std::cerr << "zanto: " << failure << "\n";
        exitCode = 2;
    }
    if (!headless) {
        // The run is over and told: the tables are emptied and the trace closed as in every
        // run, but closing the sdl host from here would wait on SDL's sound threads (the
        // device thread ends its buffer, ALSA sleeps two buffers more before it closes the
        // device, and its device watch looks only every 100 ms; about 90 ms in all) while a
        // screen locker waits for the process before it shows the next hack or its unlock
        // dialog. The process ends at once instead, and the system lets go of the backend's
        // windows, grabs, display connection and sound device.
        host::EndSession(host::SessionEnd::ProcessExit);
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    host::EndSession();
    return exitCode;
}

}  // namespace
