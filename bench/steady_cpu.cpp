// Measures the steady state of two programs side by side: the CPU that each takes, and the
// display server's share of drawing it, once start-up is over.
//
//   zanto_steady_cpu [--runs=N] [--screen=WxHxD] [--warmup=MS] [--window=MS]
//                    [--on=SERVER[,SERVER]] COMMAND [ARG...] [--vs COMMAND [ARG...]]
//
// Every run starts a display server of its own at the given screen (1920x1080x24 by default)
// and the command on it, waits until the command shows a window, lets it run for the warm-up
// (2 s), then reads the CPU time of the command's process and of the server at the start and at
// the end of the window (10 s) and ends both. The server is Xvfb, or with --on=sway the sway
// compositor on its headless backend (pixman renderer, compositing every frame as on a display)
// with one output of the screen's size; --on=sway,xvfb runs A on sway and B on Xvfb, the
// Wayland path against the X11 one. sway refuses to run as root: then it runs as nobody. With
// --vs the two commands run in turn, A B A B ... Each run prints a line: per cent of one core taken by the client (and by its main
// thread alone), by the server and by both, and wake-ups a second (context switches) of each
// (and of the client's main thread alone); the end, the median and the range of each figure and the median of the pair-by-pair ratios A/B.
//
// An argument holding {dir} gets, in its place, a new empty folder for each run (removed after
// it), so that e.g. the saver starts on a drive of its own each time. SDL_AUDIODRIVER is set to
// "dummy" unless the environment names a driver, so that the sound device opens under Xvfb as on
// a desktop. The client gets DISPLAY, or WAYLAND_DISPLAY and XDG_RUNTIME_DIR, and not the other.
// The CPU time is the kernel's runtime of every thread of the process
// (/proc/PID/task/*/schedstat, in nanoseconds); the utime and stime of /proc/PID/stat, in
// clock ticks, are shown beside it as "ticks" and also count threads that ended in the window.
//
// The saver at its default 10 ms tick against the same animation made by hand, e.g.
//   build-release/bench/zanto_steady_cpu --runs=5 build-release/app/zanto --root={dir}/c /s
//       --vs build-release/bench/zanto_sdl_reference --animate=60
// (one command line). The command is ended with SIGTERM at the end of the window, so give the
// reference an animation longer than the warm-up and the window together.
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "side_by_side.h"

namespace {

using zanto::bench::Median;

// The children alive now, for the handler that ends them when the tool itself is ended; the
// run then stops at its next wait, removes its folder and the tool ends.
volatile pid_t gClient = 0;
volatile pid_t gServer = 0;
volatile sig_atomic_t gStopped = 0;

void EndChildren(int signal) {
    if (gClient > 0) kill(gClient, SIGKILL);
    if (gServer > 0) kill(gServer, SIGKILL);
    gStopped = signal;
}

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void SleepMs(double ms) {
    if (ms <= 0) return;
    timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(std::fmod(ms, 1000.0) * 1e6)};
    while (!gStopped && nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// What the kernel counts for one process at one moment.
struct Sample {
    double runNs = 0;       // runtime of the threads alive now
    double mainNs = 0;      // runtime of the main thread alone
    double tickMs = 0;      // utime + stime of /proc/PID/stat, ended threads included
    double switches = 0;    // voluntary and involuntary context switches of the threads alive now
    double mainSwitches = 0;  // those of the main thread alone
    int threads = 0;
    bool ok = false;
};

std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Sample Take(pid_t pid) {
    Sample s;
    const std::string base = "/proc/" + std::to_string(pid);
    const auto stat = ReadAll(base + "/stat");
    if (!stat) return s;
    // The fields after the command name, which is in parentheses and may hold spaces.
    const std::size_t close = stat->rfind(')');
    if (close == std::string::npos) return s;
    std::istringstream fields(stat->substr(close + 2));
    std::vector<std::string> f;
    for (std::string word; fields >> word;) f.push_back(word);
    if (f.size() < 13) return s;
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    s.tickMs = (std::stod(f[11]) + std::stod(f[12])) * 1000.0 / hz;  // fields 14 and 15

    DIR* tasks = opendir((base + "/task").c_str());
    if (!tasks) return s;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = base + "/task/" + entry->d_name;
        if (const auto sched = ReadAll(task + "/schedstat")) {
            const double ns = std::strtod(sched->c_str(), nullptr);
            s.runNs += ns;
            if (std::to_string(pid) == entry->d_name) s.mainNs = ns;
            ++s.threads;
        }
        if (const auto status = ReadAll(task + "/status")) {
            std::istringstream lines(*status);
            for (std::string line; std::getline(lines, line);)
                if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:")) {
                    const double n = std::strtod(line.c_str() + line.find(':') + 1, nullptr);
                    s.switches += n;
                    if (std::to_string(pid) == entry->d_name) s.mainSwitches += n;
                }
        }
    }
    closedir(tasks);
    s.ok = true;
    return s;
}

struct Figures {
    double client = 0, server = 0;            // per cent of one core, from the runtime
    double clientMain = 0;                    // the client's main thread alone
    double clientTicks = 0, serverTicks = 0;  // the same from utime + stime
    double clientWakes = 0, serverWakes = 0;  // context switches a second
    double clientMainWakes = 0;               // those of the client's main thread
    int clientThreads = 0;
    bool ok = false;
};

bool Alive(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// The display server of one run: Xvfb, or sway on its headless backend with one output of the
// screen's size (the pixman renderer, no input devices).
enum class ServerKind { Xvfb, Sway };

struct Server {
    ServerKind kind = ServerKind::Xvfb;
    pid_t pid = 0;
    std::string display;  // Xvfb: ":N"; sway: the name of its Wayland socket
    std::string folder;   // sway: its own folder (configuration, runtime folder), removed after the run
    std::string Runtime() const { return folder + "/run"; }
    std::string IpcSocket() const { return Runtime() + "/ipc.sock"; }
};

std::optional<ServerKind> ServerNamed(std::string_view name) {
    if (name == "xvfb") return ServerKind::Xvfb;
    if (name == "sway") return ServerKind::Sway;
    return std::nullopt;
}

void QuietOutput() {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
}

// Starts Xvfb on a display number of its choosing; the server once it accepts connections.
bool StartXvfb(const std::string& screen, Server& server) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int fd = dup(pipeFds[1]);  // without close-on-exec
        const std::string fdText = std::to_string(fd);
        QuietOutput();
        execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    if (child < 0) {
        close(pipeFds[0]);
        return false;
    }
    server.pid = child;
    gServer = child;
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (number.empty()) return false;
    server.display = ":" + number;
    return true;
}

// The name of the Wayland socket in `runtime`, once the compositor has made it.
std::optional<std::string> WaylandSocket(const std::string& runtime) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(runtime, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("wayland-") && !name.ends_with(".lock") && entry.is_socket(ignored)) return name;
    }
    return std::nullopt;
}

// Starts sway in a folder of its own, with one output of the screen's size. sway refuses to
// run as root: then it runs as nobody, in a folder that is nobody's (the client, as root, may
// still connect).
bool StartSway(const std::string& screen, Server& server) {
    char pattern[] = "/tmp/zanto-sway.XXXXXX";
    if (!mkdtemp(pattern)) return false;
    server.folder = pattern;
    const std::string size = screen.substr(0, screen.rfind('x'));  // WxHxD -> WxH
    std::ofstream(server.folder + "/config") << "output HEADLESS-1 mode " << size << " position 0 0\n"
                                             << "default_border none\nxwayland disable\n";
    std::error_code ignored;
    std::filesystem::create_directory(server.Runtime(), ignored);
    chmod(server.Runtime().c_str(), 0700);
    const bool root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root && (chown(server.folder.c_str(), kNobody, kNobody) != 0 ||
                 chown(server.Runtime().c_str(), kNobody, kNobody) != 0))
        return false;
    const pid_t child = fork();
    if (child == 0) {
        if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(127);
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // after the change of user, which clears it
        QuietOutput();
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("HOME", server.folder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", server.Runtime().c_str(), 1);
        setenv("SWAYSOCK", server.IpcSocket().c_str(), 1);
        setenv("WLR_BACKENDS", "headless", 1);
        setenv("WLR_HEADLESS_OUTPUTS", "1", 1);
        setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
        setenv("WLR_RENDERER", "pixman", 1);
        const std::string config = server.folder + "/config";
        // Composited, as on a display: the headless backend would show a full-screen client's
        // shared-memory buffer as it is (scan-out), which no real output can.
        execlp("sway", "sway", "-D", "noscanout", "-c", config.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) return false;
    server.pid = child;
    gServer = child;
    const double start = NowMs();
    while (!gStopped && NowMs() - start < 10000 && Alive(child)) {
        const auto socket = WaylandSocket(server.Runtime());
        if (socket && std::filesystem::exists(server.IpcSocket(), ignored)) {
            server.display = *socket;
            return true;
        }
        SleepMs(10);
    }
    return false;
}

bool StartServer(ServerKind kind, const std::string& screen, Server& server) {
    server.kind = kind;
    return kind == ServerKind::Sway ? StartSway(screen, server) : StartXvfb(screen, server);
}

// In the client's process: the environment that points it to the server.
void UseServer(const Server& server) {
    if (server.kind == ServerKind::Xvfb) {
        setenv("DISPLAY", server.display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
    } else {
        unsetenv("DISPLAY");
        setenv("WAYLAND_DISPLAY", server.display.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", server.Runtime().c_str(), 1);
    }
}

// Ends `pid` with `signal`, then with SIGKILL when it has not ended within `graceMs`.
void End(pid_t pid, int signal, double graceMs) {
    if (pid <= 0) return;
    kill(pid, signal);
    const double start = NowMs();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (NowMs() - start > graceMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        SleepMs(5);
    }
}

// Whether a window of the screen's root is mapped: the client has shown itself.
bool WindowShown(Display* display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes))
            shown = attributes.map_state == IsViewable;
    }
    if (children) XFree(children);
    return shown;
}

// Whether sway shows a window of process `client`: its tree names the process.
bool SwayShows(const Server& server, pid_t client) {
    const std::string command = "swaymsg -s '" + server.IpcSocket() + "' -t get_tree 2>/dev/null";
    FILE* tree = popen(command.c_str(), "r");
    if (!tree) return false;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, tree)) > 0;) text.append(buffer, n);
    pclose(tree);
    return text.find("\"pid\": " + std::to_string(client) + ",") != std::string::npos;
}

// Ends the server and removes its folder.
void EndServer(Server& server) {
    End(server.pid, SIGTERM, 3000);
    gServer = 0;
    std::error_code ignored;
    if (!server.folder.empty()) std::filesystem::remove_all(server.folder, ignored);
}

Figures Once(const std::vector<std::string>& command, ServerKind kind, const std::string& screen, double warmupMs,
             double windowMs) {
    Figures figures;
    Server server;
    if (!StartServer(kind, screen, server)) {
        std::fprintf(stderr, "zanto_steady_cpu: %s did not start\n", kind == ServerKind::Sway ? "sway" : "Xvfb");
        EndServer(server);
        return figures;
    }

    std::error_code ignored;
    std::string dir;
    std::vector<std::string> words = command;
    for (std::string& word : words) {
        const std::size_t at = word.find("{dir}");
        if (at == std::string::npos) continue;
        if (dir.empty()) {
            char pattern[] = "/tmp/zanto-steady.XXXXXX";
            if (!mkdtemp(pattern)) {
                std::fprintf(stderr, "zanto_steady_cpu: no folder for {dir}\n");
                EndServer(server);
                return figures;
            }
            dir = pattern;
        }
        word.replace(at, 5, dir);
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    Display* x = kind == ServerKind::Xvfb ? XOpenDisplay(server.display.c_str()) : nullptr;
    const pid_t client = fork();
    if (client == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        UseServer(server);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    gClient = client;

    // The warm-up counts from the window's appearance (within 10 s), so that a slow start on a
    // busy machine is not taken for the steady state.
    const double start = NowMs();
    bool shown = false;
    auto showing = [&] { return x ? WindowShown(x) : kind == ServerKind::Sway && SwayShows(server, client); };
    while (!gStopped && NowMs() - start < 10000 && Alive(client) && !(shown = showing())) SleepMs(x ? 5 : 50);
    if (x) XCloseDisplay(x);  // no requests of the tool's own during the window
    if (!shown && !gStopped) std::fprintf(stderr, "zanto_steady_cpu: no window within 10 s; timing from the start\n");
    SleepMs(warmupMs);

    const Sample c0 = Take(client), s0 = Take(server.pid);
    const double t0 = NowMs();
    SleepMs(windowMs);
    const Sample c1 = Take(client), s1 = Take(server.pid);
    const double t1 = NowMs();
    const bool ran = Alive(client) && !gStopped;

    End(client, SIGTERM, 3000);
    gClient = 0;
    EndServer(server);
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);

    if (gStopped) return figures;
    if (!ran || !c0.ok || !c1.ok || !s0.ok || !s1.ok) {
        std::fprintf(stderr, "zanto_steady_cpu: %s ended before the window did\n", command[0].c_str());
        return figures;
    }
    if (c1.threads != c0.threads)
        std::fprintf(stderr, "zanto_steady_cpu: the client's threads went from %d to %d in the window\n", c0.threads,
                     c1.threads);
    const double seconds = (t1 - t0) / 1000.0;
    figures.client = (c1.runNs - c0.runNs) / 1e7 / seconds;
    figures.server = (s1.runNs - s0.runNs) / 1e7 / seconds;
    figures.clientMain = (c1.mainNs - c0.mainNs) / 1e7 / seconds;
    figures.clientTicks = (c1.tickMs - c0.tickMs) / 10.0 / seconds;
    figures.serverTicks = (s1.tickMs - s0.tickMs) / 10.0 / seconds;
    figures.clientWakes = (c1.switches - c0.switches) / seconds;
    figures.clientMainWakes = (c1.mainSwitches - c0.mainSwitches) / seconds;
    figures.serverWakes = (s1.switches - s0.switches) / seconds;
    figures.clientThreads = c1.threads;
    figures.ok = true;
    return figures;
}

void Line(const char* name, const Figures& f) {
    std::printf("%s client %5.2f %% (ticks %5.2f; main thread %5.2f), server %5.2f %% (ticks %5.2f), sum %5.2f %%; "
                "wake-ups %4.0f/s client (%d threads; main thread %4.0f/s), %4.0f/s server\n",
                name, f.client, f.clientTicks, f.clientMain, f.server, f.serverTicks, f.client + f.server,
                f.clientWakes, f.clientThreads, f.clientMainWakes, f.serverWakes);
}

void Summary(const char* name, const std::vector<Figures>& runs) {
    auto row = [&](const char* what, auto field) {
        std::vector<double> v;
        for (const Figures& f : runs) v.push_back(field(f));
        if (v.empty()) return;
        std::printf("%s %-16s median %6.2f  min %6.2f  max %6.2f\n", name, what, Median(v),
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    row("client %", [](const Figures& f) { return f.client; });
    row("client main %", [](const Figures& f) { return f.clientMain; });
    row("server %", [](const Figures& f) { return f.server; });
    row("sum %", [](const Figures& f) { return f.client + f.server; });
    row("client wakes/s", [](const Figures& f) { return f.clientWakes; });
    row("main wakes/s", [](const Figures& f) { return f.clientMainWakes; });
    row("server wakes/s", [](const Figures& f) { return f.serverWakes; });
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double warmupMs = 2000, windowMs = 10000;
    std::string screen = "1920x1080x24";
    ServerKind serverA = ServerKind::Xvfb, serverB = ServerKind::Xvfb;
    bool serversKnown = true;
    zanto::bench::Commands commands;
    const bool split = zanto::bench::SplitCommands(argc, argv, [&](std::string_view arg) {
        if (arg.starts_with("--runs=")) {
            runs = std::max(1, std::atoi(arg.data() + 7));
        } else if (arg.starts_with("--screen=")) {
            screen = arg.substr(9);
        } else if (arg.starts_with("--warmup=")) {
            warmupMs = std::max(0, std::atoi(arg.data() + 9));
        } else if (arg.starts_with("--window=")) {
            windowMs = std::max(100, std::atoi(arg.data() + 9));
        } else if (arg.starts_with("--on=")) {
            // --on=A[,B]: A's server, and B's (the same when not given).
            const std::string_view names = arg.substr(5);
            const std::size_t comma = names.find(',');
            const auto a = ServerNamed(names.substr(0, comma));
            const auto b = comma == std::string_view::npos ? a : ServerNamed(names.substr(comma + 1));
            serversKnown = a && b;
            if (serversKnown) serverA = *a, serverB = *b;
        } else {
            return false;
        }
        return true;
    }, commands);
    const std::vector<std::string> a(commands.a.begin(), commands.a.end());
    const std::vector<std::string> b(commands.b.begin(), commands.b.end());
    if (!split || !serversKnown) {
        std::fprintf(stderr,
                     "usage: zanto_steady_cpu [--runs=N] [--screen=WxHxD] [--warmup=MS] [--window=MS] "
                     "[--on=xvfb|sway[,xvfb|sway]] COMMAND [ARG...] [--vs COMMAND [ARG...]]\n");
        return 2;
    }
    for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, &EndChildren);

    std::vector<Figures> runsA, runsB;
    std::vector<double> ratioClient, ratioMain, ratioSum;
    // One run of `command`, printed and kept when it measured.
    auto measure = [&](const std::vector<std::string>& command, int run, char which, std::vector<Figures>& kept) {
        const Figures f = Once(command, which == 'A' ? serverA : serverB, screen, warmupMs, windowMs);
        char name[32];
        std::snprintf(name, sizeof name, "run %d %c:", run, which);
        if (f.ok) {
            kept.push_back(f);
            Line(name, f);
        }
        std::fflush(stdout);
        return f;
    };
    for (int i = 0; i < runs; ++i) {
        if (gStopped) break;
        const Figures fa = measure(a, i + 1, 'A', runsA);
        if (b.empty() || gStopped) continue;
        const Figures fb = measure(b, i + 1, 'B', runsB);
        if (fa.ok && fb.ok && fb.client > 0) {
            ratioClient.push_back(fa.client / fb.client);
            if (fb.clientMain > 0) ratioMain.push_back(fa.clientMain / fb.clientMain);
            ratioSum.push_back((fa.client + fa.server) / (fb.client + fb.server));
        }
    }
    if (gStopped) {
        signal(gStopped, SIG_DFL);
        raise(gStopped);
    }
    Summary("A", runsA);
    if (!b.empty()) {
        Summary("B", runsB);
        auto range = [](const std::vector<double>& v) {
            return v.empty() ? std::pair{0.0, 0.0}
                             : std::pair{*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
        };
        const auto [cLow, cHigh] = range(ratioClient);
        const auto [mLow, mHigh] = range(ratioMain);
        const auto [sLow, sHigh] = range(ratioSum);
        std::printf("A/B median of pairs: client %.2f (%.2f-%.2f), main thread %.2f (%.2f-%.2f), "
                    "client + server %.2f (%.2f-%.2f)\n",
                    Median(ratioClient), cLow, cHigh, Median(ratioMain), mLow, mHigh, Median(ratioSum), sLow, sHigh);
    }
    return runsA.size() == static_cast<std::size_t>(runs) && (b.empty() || runsB.size() == static_cast<std::size_t>(runs))
               ? 0
               : 1;
}
