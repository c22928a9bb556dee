// A session with the saver module loaded and its module-wide values as at a fresh start.
#pragma once

#include "common/cp932.h"
#include "password/password.h"
#include "resources/module.h"
#include "saver/zanto.h"
#include "support/layer_fixture.h"

namespace zanto::test {

class SaverTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ResetModuleState();  // every module-wide value, as when the module starts
        hMainInstance = win16::host::LoadModule(kModule);
        win16::LoadString(hMainInstance, 1007, szAppName, sizeof(szAppName));
    }

    // Writes control.ini in the Windows folder (the text is CP932: this file compiles so).
    void writeControlIni(const std::string& text) { writeFile("windows/control.ini", text); }

    // Dispatches every message due up to time `until`, moving the clock a millisecond at a
    // time; returns false when WM_QUIT came.
    bool runUntil(std::uint32_t until) {
        win16::MSG msg;
        for (;;) {
            while (win16::PeekMessage(&msg, win16::HWND(), 0, 0, win16::PM_REMOVE)) {
                if (msg.message == win16::WM_QUIT) return false;
                win16::TranslateMessage(&msg);
                win16::DispatchMessage(&msg);
            }
            if (backend().now() >= until) return true;
            backend().advanceBy(1);
        }
    }

    // The stored form of a password, as the saver scrambles it.
    static std::string scrambled(const char* password) {
        char text[21] = {};
        win16::lstrcpy(text, password);
        ConvertString(text);
        return text;
    }

    // Queues a key press (down and up) for the next wait of the layer, as the host gives it.
    void key(win16::WPARAM vk, bool alt = false, bool shift = false) {
        win16::host::InputEvent e;
        e.vk = static_cast<std::uint16_t>(vk);
        e.alt = alt;
        e.shift = shift;
        e.kind = win16::host::InputEvent::Kind::KeyDown;
        backend().queueInput(e);
        e.kind = win16::host::InputEvent::Kind::KeyUp;
        backend().queueInput(e);
    }
    // Queues typed text; `cp932` is CP932 as these tests' literals are, the host's text UTF-8.
    void type(const std::string& cp932) {
        win16::host::InputEvent e;
        e.kind = win16::host::InputEvent::Kind::Text;
        e.text = win16::Cp932ToUtf8(cp932);
        backend().queueInput(e);
    }

    // Creates the saver window as run mode does.
    win16::HWND startSaver() {
        EXPECT_TRUE(AppInit(hMainInstance, win16::HINSTANCE(), 1, const_cast<char*>("/s")));
        return hMainWindow;
    }
};

}  // namespace zanto::test
