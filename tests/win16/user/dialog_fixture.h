// A layer session with dialog templates of its own, a dialog procedure that a test fills in,
// and helpers that queue host input for the modal loop to take.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/dialog_template.h"
#include "host/module.h"
#include "support/layer_fixture.h"
#include "win16/user.h"
#include "win16/vk.h"
#include "win16/winnls.h"

namespace zanto::test {

using namespace win16;
using host::DialogItemSpec;
using host::DialogSpec;

// Lets a test run a modal dialog start to finish on one thread. Templates are built in memory and
// registered as a module, the test assigns its behaviour to Proc(), queues host input, and then
// calls run(), which blocks in the modal loop while that input is taken. DlgProc forwards the
// messages to whatever Proc() holds, so the function must be set and the keys queued before run().
// The free functions below make the item specs for the templates.
class DialogTest : public LayerTest {
protected:
    // Registers the templates under their ids as a module and returns its instance.
    HINSTANCE load(std::vector<std::pair<WORD, DialogSpec>> dialogs) {
        for (auto& [id, layout] : dialogs) templates_.push_back(host::BuildDialogTemplate(layout));
        for (std::size_t i = 0; i < dialogs.size(); ++i)
            entries_.push_back({{5, {}}, {dialogs[i].first, {}}, templates_[i].data(), templates_[i].size()});
        module_.name = "DLGTEST";
        module_.resources = entries_;
        return host::LoadModule(module_);
    }
    // Takes the bytes as they are, without the builder, so a test can register a template cut
    // short and see run() return -1.
    HINSTANCE loadRaw(WORD id, std::vector<unsigned char> bytes) {
        templates_.push_back(std::move(bytes));
        entries_.push_back({{5, {}}, {id, {}}, templates_.back().data(), templates_.back().size()});
        module_.name = "DLGTEST";
        module_.resources = entries_;
        return host::LoadModule(module_);
    }

    // The modifiers are flags on both the key-down and the key-up; no separate event is queued for
    // Shift, Alt or Ctrl itself.
    void key(WPARAM vk, bool shift = false, bool alt = false, bool ctrl = false) {
        host::InputEvent e;
        e.vk = vk;
        e.shift = shift;
        e.alt = alt;
        e.ctrl = ctrl;
        e.kind = host::InputEvent::Kind::KeyDown;
        backend().queueInput(e);
        e.kind = host::InputEvent::Kind::KeyUp;
        backend().queueInput(e);
    }
    void type(const std::string& utf8) {
        host::InputEvent e;
        e.kind = host::InputEvent::Kind::Text;
        e.text = utf8;
        backend().queueInput(e);
    }
    void click(int x, int y) {
        host::InputEvent e;
        e.position = {x, y};
        e.kind = host::InputEvent::Kind::ButtonDown;
        backend().queueInput(e);
        e.kind = host::InputEvent::Kind::ButtonUp;
        backend().queueInput(e);
    }
    void event(host::InputEvent::Kind kind) {
        host::InputEvent e;
        e.kind = kind;
        backend().queueInput(e);
    }

    // The function in Proc() is static and outlives the fixture. Clearing it stops the next test
    // from running a lambda whose captured references are gone. A test that calls TearDown()
    // midway must set Proc() again.
    void TearDown() override {
        Proc() = nullptr;
        LayerTest::TearDown();
    }

    // What the dialog procedure does; FALSE (default handling) when unset.
    static std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>& Proc() {
        static std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> proc;
        return proc;
    }
    // Static because DialogBox takes a plain function pointer. Nested dialogs share the one
    // Proc(), which must tell them apart by the window handle.
    static BOOL CALLBACK DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        return Proc() ? Proc()(dialog, message, wParam, lParam) : FALSE;
    }
    // A procedure that ends the dialog with the id of every command, as most dialogs do.
    static void EndOnCommand() {
        Proc() = [](HWND d, UINT m, WPARAM w, LPARAM) {
            // Ids from 100 up are left to controls: a notification from edit 100 passes by, while
            // IDOK ends the dialog with 1.
            if (m == WM_COMMAND && w < 100) EndDialog(d, static_cast<SHORT>(w));
            return static_cast<BOOL>(m == WM_INITDIALOG);
        };
    }

    SHORT run(HINSTANCE instance, WORD id, HWND owner = HWND()) {
        return DialogBox(instance, MAKEINTRESOURCE(id), owner, DlgProc);
    }

private:
    // Owns the bytes that entries_ points into, so they must live as long as the module's
    // resources are in use.
    std::vector<std::vector<unsigned char>> templates_;
    std::vector<host::ResourceEntry> entries_;
    host::ModuleDefinition module_;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

inline DialogItemSpec Button(WORD id, SHORT x, SHORT y, DWORD style, std::string_view text) {
    return {x, y, 40, 14, id, kChild | WS_TABSTOP | style, host::kItemButton, text};
}
inline DialogItemSpec Edit(WORD id, SHORT x, SHORT y, DWORD style = 0, SHORT cx = 80) {
    return {x, y, cx, 12, id, kChild | WS_BORDER | WS_TABSTOP | style, host::kItemEdit, ""};
}
// No WS_TABSTOP, unlike Button and Edit, so Tab passes over a label and its mnemonic moves the
// focus to the next tab stop.
inline DialogItemSpec Label(WORD id, SHORT x, SHORT y, std::string_view text, DWORD style = 0) {
    return {x, y, 60, 10, id, kChild | style, host::kItemStatic, text};
}

}  // namespace zanto::test
