// WinHelp and the help window: a top-level window "Windows ヘルプ" with a button bar (閉じる)
// over the topic, its title and its text wrapped to the width, scrolled by a bar, the arrows,
// Page Up/Down, Home and End when it does not fit. Esc, Alt+C, the button or the system menu's
// Close close it; HELP_QUIT does too. One help window at a time: a new request shows its topic
// in the window that is already open and brings it forward.
#include <algorithm>
#include <string>

#include "help/help.h"
#include "host/platform.h"
#include "controls/scrollbar.h"
#include "host/reset.h"
#include "common/cp932.h"
#include "user/draw.h"
#include "win16/user.h"
#include "win16/vk.h"
#include "win16/winhelp.h"

namespace win16::help {
namespace {

// Lays out and shows one topic from a single state record, g, that both window procedures read.
// WinHelp picks a topic and hands it to Show, which copies its text into g, makes the windows if
// there are none and has them painted. Measurements come from Geometry, which wraps the text again
// on each call, so painting, scrolling, mouse hits and ShownTopicLines agree on the lines. Keys go
// to the frame, which holds the focus, while the view handles the mouse and scroll messages.
constexpr const char* kFrameClass = "MS_WINHELP";
constexpr const char* kViewClass = "MS_WINHELP_TOPIC";
constexpr SHORT kCloseId = 1;
constexpr SHORT kViewId = 2;
constexpr int kBarHeight = 32;
constexpr int kMargin = 8;
constexpr int kLine = 16;
constexpr COLORREF kTitleColor = RGB(0, 0, 128);
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

struct HelpState {
    bool classes = false;
    HWND frame;
    HWND view;
    std::string title;
    std::string text;
    int scroll = 0;  // lines scrolled off the top
    controls::ScrollBarTracker bar;
};

HelpState g;
// Assigning a fresh HelpState forgets the handles without destroying their windows, and clears
// `classes`, so that the next Show registers both classes again. It stands after g because it
// assigns to it.
host::ResetHook reset([] { g = HelpState(); });

// The topic's lines at the view's width. The view shows no more than its width, so a word too
// long for it (a path) is cut where it stops fitting rather than clipped.
std::vector<user::TextLine> TopicLines(int width) {
    // A view narrower than its two margins gives a negative width (10 - 16 = -6), hence the floor
    // of 1.
    return user::LayOutText(g.text, std::max(1, width), kTextFormat, user::LongWords::Cut);
}

// The topic's height in pixels at the view's width, title and rule included.
int ContentHeight(int width) {
    // The 10 is the gap and rule that PaintView steps over after the title (4, then 6); the two
    // must change together. Twenty lines make 8 + 16 + 10 + 320 + 8 = 362 pixels.
    return kMargin + kLine + 10 + static_cast<int>(TopicLines(width).size()) * kLine + kMargin;
}

struct ViewGeometry {
    RECT client;
    bool bar = false;
    int textWidth = 0;
    int maxScroll = 0;  // lines
    int rows = 1;
};

ViewGeometry Geometry() {
    ViewGeometry v;
    v.client = user::ClientRc(g.view);
    int height = v.client.bottom - v.client.top;
    v.rows = std::max(1, height / kLine);
    v.textWidth = v.client.right - 2 * kMargin;
    int content = ContentHeight(v.textWidth);
    // The bar takes width from the text, which may then wrap into more lines, so the height is
    // measured again before the range is set. The division rounds up so that the last line can be
    // reached: 362 pixels in a 300-pixel view give (62 + 15) / 16 = 4 lines.
    if (content > height) {
        v.bar = true;
        v.textWidth -= controls::kScrollBarWidth;
        content = ContentHeight(v.textWidth);
        v.maxScroll = std::max(0, (content - height + kLine - 1) / kLine);
    }
    return v;
}

void ScrollTo(int line) {
    ViewGeometry v = Geometry();
    // Callers may pass any line, even a negative one; the clamp keeps g.scroll between 0 and
    // maxScroll, and a scroll that changes nothing causes no repaint.
    line = std::clamp(line, 0, v.maxScroll);
    if (line == g.scroll) return;
    g.scroll = line;
    InvalidateRect(g.view, nullptr, TRUE);
}

controls::ScrollInfo BarInfo(const ViewGeometry& v) { return {g.scroll, v.maxScroll, v.rows}; }

RECT BarRect(const ViewGeometry& v) {
    return user::Rc(v.client.right - controls::kScrollBarWidth, v.client.top, v.client.right, v.client.bottom);
}

bool ScrollKey(WPARAM vk) {
    ViewGeometry v = Geometry();
    switch (vk) {
        case VK_UP: ScrollTo(g.scroll - 1); return true;
        case VK_DOWN: ScrollTo(g.scroll + 1); return true;
        // A page is one line short of the full rows, so a line of the old page stays in sight: 18
        // rows move by 17. The floor of 1 keeps a one-row view moving.
        case VK_PRIOR: ScrollTo(g.scroll - std::max(1, v.rows - 1)); return true;
        case VK_NEXT: ScrollTo(g.scroll + std::max(1, v.rows - 1)); return true;
        case VK_HOME: ScrollTo(0); return true;
        case VK_END: ScrollTo(v.maxScroll); return true;
        default: return false;
    }
}

void PaintView(HWND view) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(view, &ps);
    if (dc) {
        ViewGeometry v = Geometry();
        RECT area = v.client;
        if (v.bar) area.right = static_cast<SHORT>(area.right - controls::kScrollBarWidth);
        user::Fill(dc, area, user::kWindowColor);
        // Scrolling shifts the title and rule along with the text: at scroll 3, y starts at 8 - 48
        // = -40.
        int y = kMargin - g.scroll * kLine;
        user::Label(dc, g.title, user::Rc(kMargin, y, area.right - kMargin, y + kLine),
                    DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, kTitleColor);
        y += kLine + 4;
        user::Fill(dc, user::Rc(kMargin, y, area.right - kMargin, y + 1), user::kButtonShadow);
        y += 6;
        for (const user::TextLine& line : TopicLines(v.textWidth)) {
            // Lines wholly outside the view are not drawn, but y still advances past them to keep
            // the later ones in place.
            if (y + kLine > area.top && y < area.bottom)
                user::Label(dc, line.bytes, user::Rc(kMargin, y, kMargin + v.textWidth, y + kLine),
                            DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS, user::kWindowText);
            y += kLine;
        }
        if (v.bar)
            controls::DrawScrollBar(dc, BarRect(v), BarInfo(v), true);
    }
    EndPaint(view, &ps);
}

LRESULT CALLBACK ViewProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Claims the background as erased, because PaintView fills the whole area itself.
            return 1;
        case WM_PAINT:
            PaintView(view);
            return 0;
        case WM_LBUTTONDOWN: {
            ViewGeometry v = Geometry();
            // The coordinates are signed: while the view holds the capture, the pointer can be
            // above or left of it.
            auto x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
            auto y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
            if (v.bar && x >= v.client.right - controls::kScrollBarWidth && g.bar.press(view, view, BarRect(v), BarInfo(v), y))
                SetCapture(view);
            // The keyboard stays with the frame, which scrolls and closes.
            if (g.frame) SetFocus(g.frame);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (g.bar.tracking()) g.bar.move(BarInfo(Geometry()), static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))));
            return 0;
        case WM_LBUTTONUP:
            if (g.bar.tracking()) {
                g.bar.release();
                if (GetCapture() == view) ReleaseCapture();
            }
            return 0;
        case WM_TIMER:
            g.bar.timer(static_cast<UINT>(wParam), BarInfo(Geometry()));
            return 0;
        case WM_VSCROLL:
            // An empty result leaves the position alone; ScrollTo clamps the rest.
            if (std::optional<int> line = controls::ScrollPosition(BarInfo(Geometry()), wParam, LOWORD(static_cast<DWORD>(lParam))))
                ScrollTo(*line);
            return 0;
        default:
            return DefWindowProc(view, message, wParam, lParam);
    }
}

void Close() {
    g.bar = controls::ScrollBarTracker();
    // DestroyWindow sends WM_DESTROY before it returns, and FrameProc then clears the handles.
    // They are cleared again below for a frame that was already gone, so closing twice does
    // nothing more.
    if (HWND frame = g.frame; frame && IsWindow(frame)) DestroyWindow(frame);
    g.frame = g.view = HWND();
}

LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT r = user::ClientRc(frame);
            HDC dc = HDC(wParam);
            user::Fill(dc, r, user::kButtonFace);
            // The dividing line takes the bar's last pixel row, 31; the view starts at 32.
            user::Fill(dc, user::Rc(r.left, kBarHeight - 1, r.right, kBarHeight), user::kWindowFrame);
            return 1;
        }
        case WM_SIZE: {
            RECT r = user::ClientRc(frame);
            // The size message can come while the frame is being created, before there is a view.
            if (g.view) MoveWindow(g.view, 0, kBarHeight, r.right, static_cast<SHORT>(std::max(0, r.bottom - kBarHeight)), TRUE);
            return 0;
        }
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE) SetFocus(frame);
            return 0;
        case WM_COMMAND:
            if (static_cast<SHORT>(wParam) == kCloseId) Close();
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) Close();
            else ScrollKey(wParam);
            return 0;
        case WM_SYSCHAR:
            if (wParam == 'c' || wParam == 'C') {
                Close();
                return 0;
            }
            // Other Alt characters must go on to the default handling, which serves the system
            // menu.
            return DefWindowProc(frame, message, wParam, lParam);
        case WM_CLOSE:
            Close();
            return 0;
        case WM_DESTROY:
            // Covers a frame destroyed by a route other than Close, so that the next Show makes
            // new windows.
            if (g.frame == frame) g.frame = g.view = HWND();
            return 0;
        default:
            return DefWindowProc(frame, message, wParam, lParam);
    }
}

void RegisterClasses() {
    if (g.classes) return;
    g.classes = true;
    WNDCLASS wc;
    wc.lpfnWndProc = FrameProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = kFrameClass;
    RegisterClass(&wc);
    // The record is reused, so the view's class keeps the frame's cursor.
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = kViewClass;
    RegisterClass(&wc);
}

bool Show(const Topic& topic) {
    RegisterClasses();
    // The text is set before the windows exist, because painting and Geometry read it from g.
    g.title = topic.title;
    g.text = topic.text;
    g.scroll = 0;
    if (!g.frame || !IsWindow(g.frame)) {
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        int width = std::min(420, sw), height = std::min(340, sh);
        // On a 640 x 480 screen the window stands at x = 640 - 420 - 16 = 204, y = 16; on a 320 x
        // 200 one it shrinks to fit, at 0, 0.
        int x = std::max(0, sw - width - 16), y = std::min(16, std::max(0, sh - height));
        std::string caption = win16::Cp932Text("Windows ヘルプ");
        HWND frame = CreateWindow(kFrameClass, caption.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_BORDER,
                                  static_cast<SHORT>(x), static_cast<SHORT>(y), static_cast<SHORT>(width),
                                  static_cast<SHORT>(height), HWND(), HMENU(), HINSTANCE(), nullptr);
        if (!frame) return false;
        g.frame = frame;
        RECT r = user::ClientRc(frame);
        std::string close = win16::Cp932Text("閉じる(&C)");
        CreateWindow("BUTTON", close.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4, 4, 88, 24, frame,
                     HMENU(static_cast<WORD>(kCloseId)), HINSTANCE(), nullptr);
        g.view = CreateWindow(kViewClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, kBarHeight, r.right,
                              static_cast<SHORT>(std::max(0, r.bottom - kBarHeight)), frame,
                              HMENU(static_cast<WORD>(kViewId)), HINSTANCE(), nullptr);
        if (!g.view) {
            // A frame without its view is of no use, so it is destroyed too.
            Close();
            return false;
        }
        // The frame is created without WS_VISIBLE and shown only once its children are in place.
        ShowWindow(frame, SW_SHOWNORMAL);
    } else {
        InvalidateRect(g.view, nullptr, TRUE);
        // An open window keeps the place and size the user gave it; only its order and visibility
        // change.
        SetWindowPos(g.frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    SetActiveWindow(g.frame);
    SetFocus(g.frame);
    UpdateWindow(g.frame);
    return true;
}

}  // namespace
}  // namespace win16::help

namespace win16 {

std::vector<user::TextLine> help::ShownTopicLines() {
    if (!help::g.view || !IsWindow(help::g.view)) return {};
    // Uses the width left after any scroll bar, as PaintView does.
    return help::TopicLines(help::Geometry().textWidth);
}

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
    (void)window;
    using namespace help;
    // Handled before the file name is looked at, so quitting works with a null name, and it
    // succeeds even with no window open.
    if (command == HELP_QUIT) {
        Close();
        host::Trace(host::TraceEvent::HelpQuit);
        return TRUE;
    }
    if (!helpFile) return FALSE;
    const std::vector<Topic>* topics = FindHelpFile(helpFile);
    if (!topics || topics->empty()) return FALSE;
    const Topic* topic = nullptr;
    if (command == HELP_CONTEXT) {
        // Where topics share a context number, the first in the file wins.
        auto it = std::find_if(topics->begin(), topics->end(), [&](const Topic& t) { return t.context == data; });
        if (it != topics->end()) topic = &*it;
    } else if (command == HELP_CONTENTS) {
        topic = &topics->front();
    }
    // An unknown context or any other command leaves topic null, and a help window already open
    // keeps its topic.
    if (!topic || !Show(*topic)) return FALSE;
    if (host::TraceEnabled())
        host::Trace(host::TraceEvent::HelpOpen, HelpFileKey(helpFile) + " " + std::to_string(topic->context));
    return TRUE;
}

}  // namespace win16
