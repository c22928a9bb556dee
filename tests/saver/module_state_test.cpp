// ResetModuleState: every module-wide value of the saver module back to where it starts, so
// that what one test leaves behind (an open notice, a dialog's handles, a loaded text) is not
// what the next one starts with.
#include <cstddef>
#include <cstring>
#include <vector>

#include "dib/dib.h"
#include "saver/picker.h"
#include "saver/saver_fixture.h"

namespace zanto::test {
namespace {

using namespace win16;

struct Value {
    const char* name;
    void* address;
    std::size_t size;
};

#define VALUE(v) Value{#v, static_cast<void*>(&(v)), sizeof(v)}

// Every value of the module that can change: the shell's, the unlock dialog's, the
// change-password dialog's, the saver's (settings, texts, animation, formation file, settings
// dialog, About box, picker) and the DIB reader's.
std::vector<Value> ModuleValues() {
    return {
        VALUE(hMainInstance), VALUE(hMainWindow), VALUE(szAppName), VALUE(MyHelpMessage), VALUE(szName),
        VALUE(fpMessageFilter), VALUE(_fnNextMsgFilterHookFunc), VALUE(bSaverIMEWasOn), VALUE(ptMouseStart),
        VALUE(bMouseStartTaken), VALUE(bEnding),
        VALUE(bNoticeUp), VALUE(bUnlockIMEWasOn), VALUE(lpfnInvalidProc), VALUE(bNoticeClosing),
        VALUE(szStoredPW), VALUE(hOldPWEdit), VALUE(hNewPWEdit), VALUE(hRetypePWEdit), VALUE(hChangeOK),
        VALUE(hOldPWLabel), VALUE(hNewPWLabel), VALUE(hRetypePWLabel), VALUE(bHelpOpened), VALUE(bChangeIMEWasOn),
        VALUE(wElapse), VALUE(xSpeed), VALUE(xUnit_Num), VALUE(bSOUNDOK), VALUE(szZNDfn), VALUE(bPassword),
        VALUE(szIsPassword), VALUE(szIniFile), VALUE(szScreenSaver), VALUE(szPassword), VALUE(szDifferentPW),
        VALUE(szChangePW), VALUE(szBadOldPW), VALUE(szHelpFile), VALUE(szNoHelpMemory),
        VALUE(hbmImage), VALUE(xCar_Num), VALUE(totalwidth), VALUE(xPos), VALUE(yPos), VALUE(lpWave),
        VALUE(hWave), VALUE(hresWave), VALUE(wTimer),
        VALUE(sz_fn), VALUE(znd_num), VALUE(hDIB),
        VALUE(hIDOK), VALUE(hSetPassword), VALUE(szCredit), VALUE(szDataFormat),
        VALUE(gszFilter), VALUE(gszBuffer), VALUE(ghWnd),
        VALUE(hcurSave), VALUE(wDibError), VALUE(dwDibErrorValue),
    };
}

#undef VALUE

// The first byte of `v` that is not 0, or -1.
long FirstNonZero(const Value& v) {
    const unsigned char* p = static_cast<const unsigned char*>(v.address);
    for (std::size_t i = 0; i < v.size; ++i)
        if (p[i] != 0) return static_cast<long>(i);
    return -1;
}

using ModuleStateTest = SaverTest;

// Every byte of every value set, as a test that ran dialogs and loaded a formation may leave
// them; after the reset each one is 0 again, byte for byte, as the module starts.
TEST_F(ModuleStateTest, ResetPutsEveryValueBackToZero) {
    const std::vector<Value> values = ModuleValues();
    for (const Value& v : values) std::memset(v.address, 0xA5, v.size);
    ResetModuleState();
    for (const Value& v : values) EXPECT_EQ(FirstNonZero(v), -1) << v.name << " keeps a byte after the reset";
}

// A notice left open by one test would keep the next one's unlock dialog from refusing to lose
// the activation: after the reset the dialog answers as it does at a fresh start.
TEST_F(ModuleStateTest, AnOpenNoticeDoesNotOutliveTheReset) {
    bNoticeUp = TRUE;
    bNoticeClosing = TRUE;
    EXPECT_EQ(DLGGETPASSWORD(HWND(), WM_ACTIVATE, 0, 0), FALSE);
    ResetModuleState();
    EXPECT_EQ(bNoticeUp, 0);
    EXPECT_EQ(bNoticeClosing, 0);
    EXPECT_EQ(DLGGETPASSWORD(HWND(), WM_ACTIVATE, 0, 0), TRUE);
    EXPECT_EQ(DLGINVALIDPASSWORD(HWND(), WM_NCACTIVATE, 0, 0), TRUE);
}

}  // namespace
}  // namespace zanto::test
