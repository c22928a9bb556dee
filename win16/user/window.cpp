// Window classes and windows: creation and destruction, z-order, activation and focus.
#include "user/window.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <list>

#include "host/platform.h"
#include "host/reset.h"
#include "common/cp932.h"
#include "user/user.h"
#include "win16/kernel.h"

namespace win16::user {
namespace {

// Keeps the module's window classes and windows in one State and carries out what happens to them:
// creation, destruction, showing, moving, z-order, activation, focus and capture. Rectangles are
// in screen coordinates, and both the top-level list and a parent's children run from topmost to
// bottommost, which the clipping and hit-testing code relies on. SendMessage runs window
// procedures that may destroy windows or move the activation and focus, so state is generally
// settled before a message goes out and windows are looked up by handle again after it. Changes to
// what is visible go through InvalidateScreenArea, which fills update regions for the painting
// code.
struct State {
    std::list<WindowClass> classes;  // a list keeps class addresses stable
    HandleTable<HWND, Window, 0x2000, 4> windows;
    std::vector<HWND> topLevel;  // topmost first
    HWND active;
    HWND focus;
    HWND capture;
    bool appActive = false;
    bool systemClasses = false;
};

State& WindowState() {
    static State state;
    return state;
}

// Replaces the whole state at once, without going through DestroyWindow, so no window is sent
// WM_DESTROY.
host::ResetHook reset([] { WindowState() = State(); });

WindowClass* FindClass(LPCSTR name) {
    if (!name) return nullptr;
    if (!WindowState().systemClasses) {
        // Set before the registration, so that a class lookup made while the system classes are
        // being registered does not start it again.
        WindowState().systemClasses = true;
        RegisterSystemClasses();
    }
    for (WindowClass& c : WindowState().classes)
        if (Cp932SameIgnoringAsciiCase(c.name, name)) return &c;
    return nullptr;
}

// Borders and caption inside the window rectangle.
Rect ClientOf(const Rect& r, DWORD style, DWORD exStyle) {
    FrameInsets f = FrameOf(style, exStyle);
    Rect c{r.left + f.edge, r.top + f.edge + f.caption, r.right - f.edge, r.bottom - f.edge};
    // A window smaller than its frame gets an empty client area, not a negative one: with edges of
    // 4, a window 6 wide at 0 would run from 4 to 2, so the right side becomes 4.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

// The handle and every window in the list must still exist, because they are looked up and used
// without a check. Called for new windows, on activation and on z-order changes.
void PlaceTopLevel(HWND handle) {
    State& s = WindowState();
    Window* w = Find(handle);
    // Removed first, so the window is never listed twice and the insertion point is found in the
    // list as it will be.
    std::erase(s.topLevel, handle);
    // Topmost windows stay above the others.
    auto at = s.topLevel.begin();
    if (!(w->exStyle & WS_EX_TOPMOST))
        at = std::find_if(s.topLevel.begin(), s.topLevel.end(),
                          [](HWND h) { return !(Find(h)->exStyle & WS_EX_TOPMOST); });
    s.topLevel.insert(at, handle);
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    // Collected first, because the next loop changes the list being walked.
    for (HWND h : s.topLevel)
        if (Window* o = Find(h); o && o->owner == handle) owned.push_back(h);
    for (HWND h : owned) {
        std::erase(s.topLevel, h);
        // Each owned window goes directly in front of the owner, so they keep their order among
        // themselves: A, B stays A, B, owner.
        s.topLevel.insert(std::find(s.topLevel.begin(), s.topLevel.end(), handle), h);
    }
}

// A password field's text never reaches the trace, not even its length.
bool IsPasswordField(const Window& w) {
    // The ES_PASSWORD bit can mean something else in another class, so the class name has to match
    // as well.
    return (w.style & ES_PASSWORD) && lstrcmpi(w.cls->name.c_str(), "EDIT") == 0;
}

void TraceWindow(host::TraceEvent event, const Window& w) {
    if (!host::TraceEnabled()) return;
    std::string text = IsPasswordField(w) ? host::TraceText("********") : host::TraceText(w.text);
    host::Trace(event, host::TraceText(w.cls->name) + " " + text);
}

void DropActivation();
HWND Successor(HWND leaving, HWND owner);

// A window about to be destroyed leaves the screen as hiding it would: a top-level window
// hands the activation on (or drops it) and a child, told it is hidden, gives its focus to
// its parent. Only the window DestroyWindow was called for leaves so; its children go with it.
void Leave(HWND handle) {
    State& s = WindowState();
    Window* w = Find(handle);
    if (!w || !w->visible()) return;
    if (!w->isChild()) {
        // A top-level window that is not active has no activation to hand on. DestroyTree takes it
        // off the screen afterwards.
        if (s.active != handle) return;
        if (HWND next = Successor(handle, w->owner))
            SetActiveWindow(next);
        else
            DropActivation();
        return;
    }
    SendMessage(handle, WM_SHOWWINDOW, 0, 0);
    if (!(w = Find(handle))) return;
    // The bit goes before the area is invalidated, as visible windows are cut out of what lies
    // below them; otherwise the parent would not repaint there.
    w->style &= ~WS_VISIBLE;
    InvalidateScreenArea(w->rect);
    if (HWND focus = s.focus; focus == handle || IsChild(handle, focus)) SetFocus(w->parent);
}

// Destroys the window, its owned windows and its children; whether it was the active window
// when it went.
bool DestroyTree(HWND handle, bool root) {
    Window* w = Find(handle);
    // The flag makes a second DestroyWindow from one of the window's own handlers do nothing, so
    // the teardown runs once and the window stays in the table until the end.
    if (!w || w->destroying) return false;
    w->destroying = true;
    State& s = WindowState();
    // Owned windows go before their owner.
    std::vector<HWND> owned;
    for (HWND h : s.topLevel)
        if (Window* o = Find(h); o && o->owner == handle) owned.push_back(h);
    // Goes through DestroyWindow, so each owned window gets the full treatment, its own owned
    // windows and activation included.
    for (HWND h : owned) DestroyWindow(h);

    if (root) Leave(handle);
    if (!(w = Find(handle))) return false;
    // Still true for a top-level window and for the children of the window being destroyed; a
    // child that went through Leave is already hidden.
    if (w->visible()) {
        w->style &= ~WS_VISIBLE;
        InvalidateScreenArea(w->rect);
    }
    // The focus leaves a window that goes away, and the window hears of it while it still is.
    if (HWND focus = s.focus; focus == handle || IsChild(handle, focus)) {
        // Cleared before the message, so a handler that asks for the focus finds none instead of
        // the dying window.
        s.focus = HWND();
        SendMessage(focus, WM_KILLFOCUS, 0, 0);
    }
    // Read only now: Leave has normally passed the activation on, so this is true when the window
    // refused to give it up or no other took it.
    const bool wasActive = s.active == handle;
    if (wasActive) s.active = HWND();
    if (s.capture == handle) s.capture = HWND();
    SendMessage(handle, WM_DESTROY, 0, 0);
    // Walks a copy, because each child removes itself from the parent's list. WM_DESTROY thus
    // reaches a parent before its children, and WM_NCDESTROY after them.
    for (HWND child : std::vector<HWND>(w->children)) DestroyTree(child, false);
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    // What the window left behind goes with it.
    KillWindowTimers(handle);
    DropPostedMessages(handle);

    w = Find(handle);
    if (!w) return wasActive;
    TraceWindow(host::TraceEvent::WindowDestroy, *w);
    DestroySystemMenu(*w);
    if (Window* parent = Find(w->parent)) std::erase(parent->children, handle);
    std::erase(s.topLevel, handle);
    // From here the handle finds nothing. It comes last so that handlers of all the messages above
    // can still use the window.
    s.windows.take(handle);
    return wasActive;
}

}  // namespace

// Null for a handle that names no window. The pointer is good only while the window lives, so look
// it up again after anything that can send a message.
Window* Find(HWND window) { return WindowState().windows.get(window); }

void SendSizeMove(HWND handle) {
    Window* w = Find(handle);
    if (!w) return;
    SendMessage(handle, WM_SIZE, 0,  // SIZE_RESTORED
                MAKELONG(static_cast<WORD>(w->client.width()), static_cast<WORD>(w->client.height())));
    if (!(w = Find(handle))) return;
    POINT p{static_cast<SHORT>(w->client.left), static_cast<SHORT>(w->client.top)};
    // A child's position is told relative to its parent's client area: a child at screen x 110 in
    // a client area starting at 100 reports 10. A top-level window reports screen coordinates.
    if (w->isChild()) ScreenToClient(w->parent, &p);
    SendMessage(handle, WM_MOVE, 0, MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

// This is the live list, topmost first. Copy it before a loop that sends messages, since
// activation reorders it and destruction shortens it.
const std::vector<HWND>& TopLevelWindows() { return WindowState().topLevel; }

Window* TopLevelOf(Window* w) {
    while (w && w->isChild()) w = Find(w->parent);
    return w;
}

// A window is shown only if it and every parent up to its top-level window are visible; an owner
// does not count.
bool IsShown(const Window& w) {
    for (const Window* p = &w; p; p = p->isChild() ? Find(p->parent) : nullptr)
        if (!p->visible()) return false;
    return true;
}

FrameInsets FrameOf(DWORD style, DWORD exStyle) {
    FrameInsets f;
    if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_BORDER)) f.edge = 1;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) f.edge = 4;
    if (style & WS_THICKFRAME) f.edge = 4;
    // WS_CAPTION is the WS_BORDER and WS_DLGFRAME bits together, so comparing with the full mask
    // keeps a plain border from counting as a caption.
    if ((style & WS_CAPTION) == WS_CAPTION) f.caption = GetSystemMetrics(SM_CYCAPTION) - 1;
    return f;
}

bool HasFrame(const Window& w) { return w.rect != w.client; }

namespace {

// Starts from the full area and takes away what hides it: the edges of each parent, siblings
// above, the window's own children if it clips them, and higher top-level windows. A window that
// is not shown gets an empty region.
Region VisibleArea(const Window& w, const Rect& area) {
    if (!IsShown(w)) return Region();
    Region region(area);
    // Inside every parent's client area, and clear of siblings above when asked to be.
    const Window* child = &w;
    for (const Window* p = child->isChild() ? Find(child->parent) : nullptr; p;
         child = p, p = p->isChild() ? Find(p->parent) : nullptr) {
        region.intersect(p->client);
        if (child->style & WS_CLIPSIBLINGS) {
            for (HWND h : p->children) {
                // Siblings listed before the window are above it; from the window itself on, the
                // rest lie below and cover nothing.
                if (h == child->handle) break;
                if (const Window* sibling = Find(h); sibling && sibling->visible())
                    region.subtract(sibling->rect);
            }
        }
    }
    if (w.style & WS_CLIPCHILDREN)
        for (HWND h : w.children)
            if (const Window* c = Find(h); c && c->visible()) region.subtract(c->rect);
    // Top-level windows above this one's top-level window cover it.
    const Window* top = child;
    for (HWND h : WindowState().topLevel) {
        if (h == top->handle) break;
        if (const Window* above = Find(h); above && above->visible()) region.subtract(above->rect);
    }
    return region;
}

}  // namespace

Region VisibleClient(const Window& w) { return VisibleArea(w, w.client); }

Region VisibleWindow(const Window& w) {
    Region region = VisibleArea(w, w.rect);
    // A child's frame lies inside its parent's client area.
    if (w.isChild())
        if (const Window* p = Find(w.parent)) region.intersect(p->client);
    return region;
}

HWND WindowFromPoint(host::Point point) {
    auto inside = [&](const Rect& r) {
        // The right and bottom edges are outside, so two windows side by side never both claim a
        // point.
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    };
    for (HWND h : WindowState().topLevel) {
        Window* w = Find(h);
        if (!w || !w->visible() || !inside(w->rect)) continue;
        // Descend into the topmost visible child under the point; a child that calls itself
        // transparent there (a group box) lets the ones below it have the point.
        for (bool deeper = true; deeper;) {
            deeper = false;
            // A copy, because WM_NCHITTEST runs the child's procedure, which may change the list.
            // -1 is HTTRANSPARENT: the search goes on to the next sibling, and if none takes the
            // point the parent keeps it.
            for (HWND c : std::vector<HWND>(w->children)) {
                Window* child = Find(c);
                if (child && child->visible() && inside(child->rect) &&
                    static_cast<SHORT>(SendMessage(c, WM_NCHITTEST, 0,
                                                   MAKELONG(static_cast<WORD>(point.x),
                                                            static_cast<WORD>(point.y)))) != -1) {
                    w = child;
                    deeper = true;
                    break;
                }
            }
        }
        return w->handle;
    }
    return HWND();
}

// What no window covers shows the desktop, black like the screen under the saver.
void PaintDesktop(const Rect& r) {
    host::Framebuffer& screen = host::Screen();
    // Clipped to the screen first, since the loops below write straight into the framebuffer rows.
    Region bare(Intersect(r, {0, 0, screen.width, screen.height}));
    for (HWND h : WindowState().topLevel)
        if (const Window* w = Find(h); w && w->visible()) bare.subtract(w->rect);
    for (const Rect& piece : bare.rects()) {
        for (int y = piece.top; y < piece.bottom; ++y)
            std::fill(screen.row(y) + piece.left, screen.row(y) + piece.right, 0u);
        host::CurrentBackend().invalidate(piece);
    }
}

// The window now under the cursor chooses the cursor's shape, as on every mouse move, so a
// window that hides the cursor does so as soon as it appears under it.
void RefreshCursor() {
    HWND under = WindowFromPoint(host::CurrentBackend().cursorPos());
    if (under) SendMessage(under, WM_SETCURSOR, under.value(), MAKELONG(1, WM_MOUSEMOVE));  // HTCLIENT
}

// Marks the visible part of each window in the area for painting and sends no message. Callers
// must first bring rectangles, the visible bit and the z-order up to date, as the visible regions
// are worked out from them.
void InvalidateScreenArea(const Rect& r) {
    for (HWND h : std::vector<HWND>(WindowState().topLevel)) {
        Window* w = Find(h);
        if (!w || !w->visible()) continue;
        std::vector<Window*> stack{w};
        while (!stack.empty()) {
            Window* x = stack.back();
            stack.pop_back();
            Region area = VisibleClient(*x);
            area.intersect(r);
            for (const Rect& piece : area.rects()) x->update.add(piece);
            if (!area.empty()) x->eraseNeeded = true;
            // The frame lies outside the client area, so it is tested on its own: a window whose
            // client area is untouched may still need its border drawn again.
            if (HasFrame(*x) && !Intersect(x->rect, r).empty()) x->frameDirty = true;
            for (HWND c : x->children)
                if (Window* child = Find(c); child && child->visible()) stack.push_back(child);
        }
    }
    PaintDesktop(r);
}

HWND CaptureWindow() { return WindowState().capture; }

void DestroyAllWindows() {
    // Works on a copy; an owned window that already went with its owner is simply not found any
    // more.
    for (HWND h : std::vector<HWND>(WindowState().topLevel)) DestroyWindow(h);
}

void SetAppActive(bool active) {
    State& s = WindowState();
    if (s.appActive == active) return;
    // Set before the messages, so a handler that causes another activation does not announce the
    // same change again.
    s.appActive = active;
    for (HWND h : std::vector<HWND>(s.topLevel)) SendMessage(h, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

namespace {

// The active window gives up the activation to no other window, and the focus goes. A window
// that refuses the deactivation of its frame (WM_NCACTIVATE returning 0) stays the active window.
void DropActivation() {
    State& s = WindowState();
    HWND old = s.active;
    if (!old) return;
    if (!SendMessage(old, WM_NCACTIVATE, 0, 0)) return;
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
    if (s.active == old) s.active = HWND();
    // No window of the module is active any more.
    SetAppActive(false);
    if (s.focus) {
        // The focus is already empty when the old window hears of it. The handle is null because
        // no other window receives the focus.
        HWND lost = std::exchange(s.focus, HWND());
        SendMessage(lost, WM_KILLFOCUS, 0, 0);
    }
}

// The window that takes the activation when the active window `leaving` goes or is hidden: its
// owner when that is shown, else the topmost shown and enabled top-level window but it.
HWND Successor(HWND leaving, HWND owner) {
    if (Window* o = Find(owner); o && !o->destroying && IsWindowVisible(owner)) return owner;
    for (HWND h : WindowState().topLevel)
        if (h != leaving && !Find(h)->destroying && IsWindowVisible(h) && IsWindowEnabled(h)) return h;
    return HWND();
}

}  // namespace

// The host took the focus away: the module loses the activation, unless its active window
// refuses it.
bool HostDeactivated() {
    // Comes first, so the windows hear WM_ACTIVATEAPP before the active one is asked to give way;
    // the same call inside DropActivation then has nothing left to tell.
    SetAppActive(false);
    DropActivation();
    return static_cast<bool>(WindowState().active);
}

void HostActivated() {
    State& s = WindowState();
    SetAppActive(true);
    // A window that refused to be deactivated is still active, so nothing is activated over it.
    if (!s.active && !s.topLevel.empty()) SetActiveWindow(s.topLevel.front());
}

}  // namespace win16::user

namespace win16 {

using user::Find;
using user::WindowState;
using user::Window;
using user::WindowClass;

ATOM RegisterClass(const WNDCLASS* wc) {
    // A name already taken is refused, ignoring ASCII case. The lookup brings in the system
    // classes first, so their names count as taken too.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || user::FindClass(wc->lpszClassName))
        return 0;
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    c.wndExtra = std::max<SHORT>(wc->cbWndExtra, 0);
    WindowState().classes.push_back(std::move(c));
    return static_cast<ATOM>(0xC000 + WindowState().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    WindowClass* c = user::FindClass(className);
    if (!c) return FALSE;
    bool used = false;
    // Windows hold a plain pointer to their class, so a class in use must stay; the caller gets
    // FALSE.
    WindowState().windows.forEach([&](HWND, const Window& w) { used = used || w.cls == c; });
    if (used) return FALSE;
    WindowState().classes.remove_if([&](const WindowClass& x) { return &x == c; });
    return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, SHORT x, SHORT y,
                    SHORT width, SHORT height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
    WindowClass* cls = user::FindClass(className);
    if (!cls) return HWND();
    Window* parentWindow = Find(parent);
    // A child cannot exist without a parent. Any other window may do without one, and then has no
    // owner.
    if ((style & WS_CHILD) && !parentWindow) return HWND();

    auto w = std::make_unique<Window>();
    w->cls = cls;
    w->proc = cls->proc;
    // The window starts hidden whatever the style says, so it cannot appear before WM_CREATE has
    // succeeded; ShowWindow at the end makes it visible.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    w->text = title ? title : "";
    w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    // A default x sets y to 0 too, and a default width replaces the height as well: on a 640 by
    // 480 screen the window becomes 480 by 360.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = static_cast<SHORT>(GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
        height = static_cast<SHORT>(GetSystemMetrics(SM_CYSCREEN) * 3 / 4);
    }
    int left = x, top = y;
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries the control id, which GetWindowWord returns for
        // GWW_ID.
        w->id = menu.value();
        left += parentWindow->client.left;
        top += parentWindow->client.top;
    } else if (parentWindow) {
        // Owners are top-level windows: given a button as parent, a popup is owned by the dialog
        // the button is in.
        w->owner = user::TopLevelOf(parentWindow)->handle;
        // A window owned by a topmost window is topmost too, so it can be above its owner.
        if (Find(w->owner)->exStyle & WS_EX_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    }
    w->rect = {left, top, left + std::max<SHORT>(width, 0), top + std::max<SHORT>(height, 0)};
    w->client = user::ClientOf(w->rect, style, exStyle);

    HWND handle = WindowState().windows.add(std::move(w));
    if (!handle) return HWND();
    // `w` was moved into the table, so the window is reached through its handle from here on.
    Window* created = Find(handle);
    created->handle = handle;
    // Children keep their creation order, the first on top: a dialog's tab order.
    if (created->isChild())
        parentWindow->children.push_back(handle);
    else
        user::PlaceTopLevel(handle);
    user::TraceWindow(host::TraceEvent::WindowCreate, *created);

    // Lives on this stack frame, so a window procedure may use it only during the two creation
    // messages. Position and size are as asked for, with defaults filled in, not in screen
    // coordinates.
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    LPARAM lp = PtrToLParam(&cs);
    // 0 from WM_NCCREATE or -1 from WM_CREATE cancels the creation. The window is in the table and
    // lists by now, so it is taken down through DestroyWindow.
    if (!SendMessage(handle, WM_NCCREATE, 0, lp) || SendMessage(handle, WM_CREATE, 0, lp) == -1) {
        DestroyWindow(handle);
        return HWND();
    }
    if (!Find(handle)) return HWND();
    user::SendSizeMove(handle);
    if (!(created = Find(handle))) return HWND();
    // A top-level window created hidden gets WM_SIZE and WM_MOVE once more when first shown,
    // unless SetWindowPos moves or sizes it before then.
    created->sizeMoveOnShow = !created->isChild() && !(style & WS_VISIBLE);
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return Find(handle) ? handle : HWND();
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, SHORT x, SHORT y, SHORT width,
                  SHORT height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menu, instance,
                          param);
}

BOOL DestroyWindow(HWND window) {
    if (!Find(window)) return FALSE;
    // Read now, because the window is gone by the time a successor is chosen.
    HWND owner = Find(window)->owner;
    // A window that refused to give up the activation keeps it until it goes; then it goes on.
    bool wasActive = user::DestroyTree(window, true);
    if (wasActive)
        if (HWND next = user::Successor(window, owner)) SetActiveWindow(next);
    return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND window) {
    Window* w = Find(window);
    return w && user::IsShown(*w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    Window* w = Find(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
    Window* w = Find(window);
    if (!w) return HWND();
    // For a top-level window this is the owner, or null when it has none.
    return w->isChild() ? w->parent : w->owner;
}

BOOL ShowWindow(HWND window, SHORT command) {
    Window* w = Find(window);
    if (!w) return FALSE;
    bool was = w->visible();
    bool show = command != SW_HIDE;
    // Compares only the window's own bit, not its parents'. Nothing is sent or activated when the
    // state is already as asked, so SW_SHOW on a visible window does not activate it.
    if (was == show) return was ? TRUE : FALSE;
    SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window.
    if (!(w = Find(window))) return was;
    if (show) {
        // Set before the invalidation, which skips hidden windows and would otherwise mark nothing
        // here.
        w->style |= WS_VISIBLE;
        user::InvalidateScreenArea(w->rect);
        if (!w->isChild() && command != SW_SHOWNA && !(w->style & WS_DISABLED)) SetActiveWindow(window);
        // exchange clears the flag, so the delayed WM_SIZE and WM_MOVE are sent once. The window
        // is looked up again because the activation ran handlers.
        if ((w = Find(window)) && std::exchange(w->sizeMoveOnShow, false)) user::SendSizeMove(window);
        if (!(w = Find(window))) return was ? TRUE : FALSE;
    } else {
        w->style &= ~WS_VISIBLE;
        user::InvalidateScreenArea(w->rect);
        // A hidden window keeps neither the activation nor the focus.
        if (WindowState().active == window) {
            if (HWND next = user::Successor(window, w->owner))
                SetActiveWindow(next);
            else
                user::DropActivation();
        }
    }
    // The window under the cursor may have changed without any mouse movement.
    user::RefreshCursor();
    return was ? TRUE : FALSE;
}

LONG GetWindowLong(HWND window, SHORT offset) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (offset) {
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
        default:
            // All four bytes must lie inside the extra bytes: with 8 of them, offsets 0 to 4 are
            // good and 5 reads as 0. memcpy is used because the offset need not be aligned.
            if (offset >= 0 && static_cast<std::size_t>(offset) + 4 <= w->extra.size()) {
                LONG v;
                std::memcpy(&v, w->extra.data() + offset, 4);
                return v;
            }
            return 0;
    }
}

LONG SetWindowLong(HWND window, SHORT offset, LONG value) {
    Window* w = Find(window);
    if (!w) return 0;
    // Taken before the change, as the old value is the result. An offset outside the extra bytes
    // changes nothing and returns 0.
    LONG old = GetWindowLong(window, offset);
    switch (offset) {
        case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
        case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
        default:
            if (offset >= 0 && static_cast<std::size_t>(offset) + 4 <= w->extra.size()) {
                // A far pointer the window keeps must stay its pointer's; with no room left to
                // keep one, the window refuses the value.
                if (!w->keptLongs[offset].set(value)) return 0;
                std::memcpy(w->extra.data() + offset, &value, 4);
            }
    }
    return old;
}

WORD GetWindowWord(HWND window, SHORT offset) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (offset) {
        case GWW_HINSTANCE: return w->instance.value();
        case GWW_HWNDPARENT: return GetParent(window).value();
        case GWW_ID: return w->id;
        default:
            // Same rule as for longs but with two bytes: with 8 extra bytes the last good offset
            // is 6.
            if (offset >= 0 && static_cast<std::size_t>(offset) + 2 <= w->extra.size()) {
                WORD v;
                std::memcpy(&v, w->extra.data() + offset, 2);
                return v;
            }
            return 0;
    }
}

SHORT GetWindowText(HWND window, LPSTR buffer, SHORT size) {
    // Asks the window procedure instead of reading the stored text, so a class that keeps its text
    // elsewhere can answer for itself.
    return static_cast<SHORT>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), PtrToLParam(buffer)));
}

void SetWindowText(HWND window, LPCSTR text) { SendMessage(window, WM_SETTEXT, 0, PtrToLParam(text)); }

void GetClientRect(HWND window, LPRECT rect) {
    Window* w = Find(window);
    if (!rect) return;
    *rect = RECT{};
    if (!w) return;
    // The client area is given from its own corner, so left and top stay 0. A window that does not
    // exist yields an empty rectangle.
    rect->right = static_cast<SHORT>(w->client.width());
    rect->bottom = static_cast<SHORT>(w->client.height());
}

void GetWindowRect(HWND window, LPRECT rect) {
    Window* w = Find(window);
    if (!rect) return;
    *rect = RECT{};
    if (!w) return;
    *rect = {static_cast<SHORT>(w->rect.left), static_cast<SHORT>(w->rect.top),
             static_cast<SHORT>(w->rect.right), static_cast<SHORT>(w->rect.bottom)};
}

HWND GetActiveWindow() { return WindowState().active; }

HWND SetActiveWindow(HWND window) {
    user::State& s = WindowState();
    Window* w = Find(window);
    // Only top-level windows can be active; SetFocus looks up a child's top-level window before
    // calling here.
    if (!w || w->isChild()) return HWND();
    HWND old = s.active;
    if (old == window) return old;
    if (old && Find(old)) {
        // A frame that refuses to be deactivated keeps the activation.
        if (!SendMessage(old, WM_NCACTIVATE, 0, 0)) return HWND();
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(window.value(), 0));
    }
    // The old window's handlers may have destroyed the new one.
    if (!Find(window)) return old;
    // Set before the messages that follow, so handlers already see the new active window. It is
    // then raised, the module is told, and only after that does the window hear of its own
    // activation.
    s.active = window;
    user::PlaceTopLevel(window);
    user::SetAppActive(true);
    SendMessage(window, WM_NCACTIVATE, 1, 0);
    SendMessage(window, WM_ACTIVATE, WA_ACTIVE, MAKELONG(old.value(), 0));
    return old;
}

HWND GetFocus() { return WindowState().focus; }

HWND SetFocus(HWND window) {
    user::State& s = WindowState();
    HWND previous = s.focus;
    if (window && !Find(window)) return HWND();
    if (previous == window) return previous;
    if (window) {
        // Focusing a window activates its top-level window first; the activation may move the
        // focus itself, or be refused.
        Window* top = user::TopLevelOf(Find(window));
        if (top && top->handle != s.active) {
            SetActiveWindow(top->handle);
            // Either the activation was refused or moved elsewhere, or a handler destroyed the
            // window; the focus must not enter an inactive window.
            if (s.active != top->handle || !Find(window)) return HWND();
        }
    }
    // Read again, because a WM_ACTIVATE handler often sets the focus itself. If it already chose
    // this window there is nothing left to send.
    HWND old = s.focus;
    if (old == window) return previous;
    s.focus = window;
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, window.value(), 0);
    // If the WM_KILLFOCUS handler moved the focus elsewhere, this window no longer has it and must
    // not be told that it does.
    if (window && s.focus == window) SendMessage(window, WM_SETFOCUS, old.value(), 0);
    return previous;
}

HWND SetCapture(HWND window) {
    HWND old = WindowState().capture;
    // A null handle or one of a destroyed window ends the capture.
    WindowState().capture = Find(window) ? window : HWND();
    return old;
}

void ReleaseCapture() { WindowState().capture = HWND(); }

HWND GetCapture() { return WindowState().capture; }

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = Find(window);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Already in the state asked for, so no message is sent. The result is whether the window was
    // disabled before, not whether the call worked.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        // Whatever mode the window is in (a capture, a dropped-down list) ends first.
        SendMessage(window, WM_CANCELMODE, 0, 0);
        if (!(w = Find(window))) return FALSE;
        w->style |= WS_DISABLED;
        // A disabled window takes no input: it gives up the focus and the capture.
        if (WindowState().capture == window) WindowState().capture = HWND();
        // A focus anywhere below the window goes as well, since children of a disabled window get
        // no input either. No other window takes it.
        if (HWND focus = WindowState().focus; focus == window || IsChild(window, focus)) SetFocus(HWND());
    }
    SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND child) {
    // Climbs from the child, so any depth counts. A window is not its own child, and the climb
    // stops at a top-level window, so owned windows do not count.
    for (Window* w = Find(child); w && w->isChild(); w = Find(w->parent))
        if (w->parent == parent) return TRUE;
    return FALSE;
}

HWND GetWindow(HWND window, UINT relation) {
    Window* w = Find(window);
    if (!w) return HWND();
    // The lists run from topmost to bottommost, so GW_HWNDNEXT goes down the z-order and
    // GW_HWNDPREV up; past either end the result is null.
    const std::vector<HWND>* siblings = &WindowState().topLevel;
    if (w->isChild()) siblings = &Find(w->parent)->children;
    auto at = std::find(siblings->begin(), siblings->end(), window);
    switch (relation) {
        case GW_HWNDFIRST: return siblings->empty() ? HWND() : siblings->front();
        case GW_HWNDLAST: return siblings->empty() ? HWND() : siblings->back();
        case GW_HWNDNEXT: return at == siblings->end() || at + 1 == siblings->end() ? HWND() : *(at + 1);
        case GW_HWNDPREV: return at == siblings->begin() || at == siblings->end() ? HWND() : *(at - 1);
        case GW_OWNER: return w->owner;
        case GW_CHILD: return w->children.empty() ? HWND() : w->children.front();
        default: return HWND();
    }
}

SHORT GetWindowTextLength(HWND window) {
    return static_cast<SHORT>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

void ScreenToClient(HWND window, LPPOINT point) {
    Window* w = Find(window);
    if (!w || !point) return;
    point->x = static_cast<SHORT>(point->x - w->client.left);
    point->y = static_cast<SHORT>(point->y - w->client.top);
}

void ClientToScreen(HWND window, LPPOINT point) {
    Window* w = Find(window);
    if (!w || !point) return;
    point->x = static_cast<SHORT>(point->x + w->client.left);
    point->y = static_cast<SHORT>(point->y + w->client.top);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, SHORT x, SHORT y, SHORT width, SHORT height,
                  UINT flags) {
    Window* w = Find(window);
    if (!w) return FALSE;
    Rect old = w->rect;
    // Starts from the old corner, which SWP_NOMOVE keeps. Otherwise x and y are relative to the
    // parent's client area for a child: x = 10 in a client area starting at 100 gives 110.
    int left = old.left, top = old.top;
    if (!(flags & SWP_NOMOVE)) {
        left = x;
        top = y;
        if (w->isChild())
            if (Window* p = Find(w->parent)) left += p->client.left, top += p->client.top;
    }
    int cx = (flags & SWP_NOSIZE) ? old.width() : std::max<int>(width, 0);
    int cy = (flags & SWP_NOSIZE) ? old.height() : std::max<int>(height, 0);
    Rect now{left, top, left + cx, top + cy};
    if (now != old) {
        int dx = now.left - old.left, dy = now.top - old.top;
        w->rect = now;
        // Worked out from the current styles, so a frame changed through SetWindowLong takes
        // effect on the client area at the next move or resize.
        w->client = user::ClientOf(now, w->style, w->exStyle);
        // Children move with their parent.
        std::vector<HWND> stack(w->children);
        while (!stack.empty()) {
            Window* c = Find(stack.back());
            stack.pop_back();
            if (!c) continue;
            c->rect = Offset(c->rect, dx, dy);
            c->client = Offset(c->client, dx, dy);
            // Update regions are in screen coordinates and would point at the old place. The
            // invalidation below fills them anew for visible windows.
            c->update = Region();
            stack.insert(stack.end(), c->children.begin(), c->children.end());
        }
        w->update = Region();
        if (w->visible()) {
            // The old area is invalidated even with SWP_NOREDRAW, since the windows or desktop
            // uncovered there must paint.
            user::InvalidateScreenArea(old);
            if (!(flags & SWP_NOREDRAW)) user::InvalidateScreenArea(now);
        }
    }
    if (!(flags & SWP_NOZORDER) && !w->isChild()) {
        // The style bit has to change before PlaceTopLevel, which reads it to choose the group the
        // window goes in.
        if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        user::PlaceTopLevel(window);
        if (insertAfter == HWND_BOTTOM) {
            std::erase(WindowState().topLevel, window);
            WindowState().topLevel.push_back(window);
        }
        if (w->visible()) user::InvalidateScreenArea(w->rect);
    }
    if (now != old) {
        // The move or size is reported right here, so the first ShowWindow need not repeat it.
        // Messages start only now, when rectangles and z-order are settled.
        w->sizeMoveOnShow = false;
        if (now.left != old.left || now.top != old.top) {
            POINT p{static_cast<SHORT>(w->client.left), static_cast<SHORT>(w->client.top)};
            if (w->isChild()) ScreenToClient(w->parent, &p);
            SendMessage(window, WM_MOVE, 0, MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        }
        // Looked up again because the WM_MOVE handler may have destroyed the window. Each message
        // is sent only if its part changed, so a pure move sends no WM_SIZE.
        if (Window* moved = Find(window); moved && (now.width() != old.width() || now.height() != old.height()))
            SendMessage(window, WM_SIZE, 0,
                        MAKELONG(static_cast<WORD>(moved->client.width()), static_cast<WORD>(moved->client.height())));
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    return TRUE;
}

void MoveWindow(HWND window, SHORT x, SHORT y, SHORT width, SHORT height, BOOL repaint) {
    SetWindowPos(window, HWND(), x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

}  // namespace win16
