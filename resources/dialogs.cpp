// The dialog templates: positions and sizes in dialog units, texts in CP932 (this file compiles
// with the CP932 execution charset). Every control is a visible child.
#include "resources/dialogs.h"

#include <string>

#include "host/dialog_template.h"
#include "resources/ids.h"
#include "win16/user.h"

namespace zanto {
namespace {

using namespace win16;
using host::DialogItemSpec;
using host::kItemButton;
using host::kItemEdit;
using host::kItemStatic;

// Describes each dialog as a style, a position, a caption and a list of controls, and has
// BuildDialogTemplate turn that into template bytes. The resource module calls each builder once
// while its own constants are being initialised and points its resource table at the returned
// bytes. The builders must therefore not rely on objects of other files that are set up at run
// time; the shared styles here are compile-time constants. The order of the controls in a list is
// also their tab order, whatever their places on the screen.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_VISIBLE and DS_SETFONT are left out, and a template that wants them adds them itself.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// This is -1 as a WORD, for controls that no code looks up by number. Several controls of one
// dialog may share it, while a number used with GetDlgItem must be unique in its dialog. Different
// dialogs do reuse numbers: 107 is the password field in one and the sound box in another.
constexpr WORD kNoId = 0xFFFF;
// A password field takes 20 bytes, and 20 marks of the system font are wider than the 80 units
// of the fields: the text scrolls, so the caret and the last mark typed stay in view.
constexpr DWORD kPasswordField = kChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;

DialogItemSpec Item(SHORT x, SHORT y, SHORT cx, SHORT cy, WORD id, DWORD style, BYTE cls,
                    std::string_view text) {
    DialogItemSpec item;
    item.x = x, item.y = y, item.cx = cx, item.cy = cy;
    item.id = id;
    item.style = style;
    item.classByte = cls;
    item.text = text;
    return item;
}

}  // namespace

// Without WS_VISIBLE the dialog is still hidden when WM_INITDIALOG runs, so its procedure can set
// the title, centre it and only then show it. The caption and position given here are thus
// replaced before the user sees them.
std::vector<unsigned char> UnlockDialogTemplate() {
    host::DialogSpec d;
    d.style = kModal;
    d.x = 50, d.y = 40, d.cx = 185, d.cy = 96;
    d.caption = "<スクリーン セーバーの名前>";
    // The password field is the first control with WS_TABSTOP, which gives it the initial focus;
    // moving a button ahead of it would change that. The icon's text is empty because the
    // procedure sets the picture with STM_SETICON.
    d.items = {
        Item(36, 5, 145, 42, kNoId, kChild | WS_GROUP | SS_LEFT, kItemStatic,
         "このスクリーン セーバーはパスワードによりプロテクトされています。"
         "Windows画面に戻るには、このスクリーン セーバーのパスワードを入力しなければなりません。"),
        Item(36, 58, 45, 8, IDC_PASSWORD_LABEL, kChild | WS_GROUP | SS_LEFT, kItemStatic, "パスワード:"),
        Item(85, 55, 80, 14, IDC_PASSWORD, kPasswordField, kItemEdit, ""),
        Item(47, 76, 40, 14, IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, kItemButton, "OK"),
        Item(110, 76, 40, 14, IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, kItemButton, "ｷｬﾝｾﾙ"),
        Item(8, 3, 32, 32, IDC_ICON, kChild | SS_ICON, kItemStatic, ""),
    };
    return host::BuildDialogTemplate(d);
}

std::vector<unsigned char> WrongPasswordDialogTemplate() {
    host::DialogSpec d;
    // DS_SETFONT and the point size and face below belong together: a template's header holds a
    // font only when this bit is set.
    d.style = kModal | DS_SETFONT;
    d.x = 8, d.y = 16, d.cx = 169, d.cy = 57;
    d.caption = "<スクリーン セーバーの名前>";
    d.pointSize = 8;
    d.face = "System";
    d.items = {
        Item(3, 3, 18, 20, IDC_ICON, kChild | SS_ICON, kItemStatic, ""),
        Item(27, 8, 125, 24, kNoId, kChild | WS_GROUP | SS_LEFT, kItemStatic,
         "パスワードが正しくありません。\nパスワードをもう一度入力してください。"),
        Item(65, 39, 40, 14, IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, kItemButton, "OK"),
    };
    return host::BuildDialogTemplate(d);
}

std::vector<unsigned char> SettingsDialogTemplate() {
    host::DialogSpec d;
    d.style = kModal | WS_VISIBLE | DS_SETFONT;
    d.x = 34, d.y = 32, d.cx = 197, d.cy = 168;
    d.caption = "ＺＡＮＴＯの設定";
    d.pointSize = 8;
    d.face = "System";
    constexpr DWORD kLabel = kChild | SS_LEFT;
    // Nothing in this style restricts the field to digits, so whoever reads it must cope with
    // other text.
    constexpr DWORD kNumber = kChild | WS_BORDER | WS_TABSTOP;
    // The control bytes in the labels stand in literals of their own because a hex escape takes in
    // every hex digit after it: joined to the F of the formation label, \x1E would be read as
    // \x1EF, too large for a char. Tabbing follows this list, so it goes from the sound box to OK
    // and Cancel, then to the password controls, and reaches the formation field and the browse
    // button after those.
    d.items = {
        Item(3, 6, 62, 8, IDC_ELAPSE_LABEL, kLabel, kItemStatic, "時間の間隔(" "\x1E" "T" "\x1F" "ｶ):"),
        Item(79, 4, 17, 12, IDC_ELAPSE, kNumber, kItemEdit, ""),
        Item(100, 6, 20, 10, 0, kLabel, kItemStatic, "ﾐﾘ秒"),
        Item(3, 20, 65, 10, IDC_SPEED_LABEL, kLabel, kItemStatic, "X速度(" "\x1E" "V" "\x1F" "ｿ):"),
        Item(79, 19, 17, 12, IDC_SPEED, kNumber, kItemEdit, ""),
        Item(3, 35, 64, 10, IDC_UNITS_LABEL, kLabel, kItemStatic, "ユニット数(" "\x1E" "N" "\x1F" "ｼ):"),
        Item(79, 35, 17, 12, IDC_UNITS, kNumber, kItemEdit, ""),
        Item(8, 101, 117, 11, IDC_SOUND, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, kItemButton,
             "サウンドを鳴らす(" "\x1E" "S" "\x1F" "ﾄ)"),
        Item(138, 33, 45, 11, IDOK, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, kItemButton, "&OK"),
        Item(138, 19, 45, 11, IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, kItemButton, "&Cancel"),
        Item(3, 115, 179, 43, kNoId, kChild | BS_GROUPBOX, kItemButton, "パスワード オプション"),
        Item(96, 140, 80, 14, IDC_SETPASSWORD, kChild | WS_TABSTOP | BS_PUSHBUTTON, kItemButton,
             "ﾊﾟｽﾜｰﾄﾞの設定(" "\x1E" "S" "\x1F" "ｾ)..."),
        Item(9, 125, 165, 10, IDC_PROTECT, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, kItemButton,
             "パスワードによるプロテクト(" "\x1E" "R" "\x1F" "ﾛ)"),
        Item(3, 75, 184, 11, IDC_FORMATION, kNumber | ES_AUTOHSCROLL, kItemEdit, ""),
        Item(3, 62, 70, 10, IDC_FORMATION_LABEL, kLabel, kItemStatic, "編成ファイル(" "\x1E" "F" "\x1F" "ｼ):"),
        Item(3, 88, 182, 10, IDC_TITLE, kLabel, kItemStatic, ""),
        Item(138, 60, 45, 11, IDC_BROWSE, kChild | WS_TABSTOP | BS_PUSHBUTTON, kItemButton, "参照(&L)..."),
        Item(138, 4, 45, 11, IDC_ABOUT, kChild | WS_TABSTOP | BS_PUSHBUTTON, kItemButton, "&About..."),
    };
    return host::BuildDialogTemplate(d);
}

std::vector<unsigned char> AboutDialogTemplate() {
    host::DialogSpec d;
    d.style = kModal | WS_VISIBLE | DS_SETFONT;
    d.x = 0, d.y = 0, d.cx = 193, d.cy = 172;
    d.caption = "ZANTOｽｸﾘｰﾝｾｲﾊﾞｰについて";
    d.pointSize = 10;
    d.face = "system";
    // Being static, the string outlives the spec that refers to it, and it is made on the first
    // call, so it is ready even during start-up. The number must be the one under which the
    // resource table lists the icon.
    static const std::string kModuleIcon = host::DialogOrdinal(IDI_ZANTO);  // the module's icon
    DialogItemSpec icon = Item(7, 8, 18, 20, IDC_ABOUT_ICON, kChild | SS_ICON, kItemStatic, kModuleIcon);
    d.items = {
        Item(129, 6, 50, 14, IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, kItemButton, "OK"),
        Item(3, 36, 179, 25, kNoId, kChild | WS_GROUP | SS_CENTER, kItemStatic, "Credit"),
        icon,
        Item(6, 73, 183, 96, IDC_DATAFORMAT, kChild | WS_GROUP | SS_LEFT, kItemStatic, "Format"),
    };
    return host::BuildDialogTemplate(d);
}

// A modal DialogBox shows the dialog after WM_INITDIALOG even without WS_VISIBLE, so the fields
// are already enabled or disabled when it appears.
std::vector<unsigned char> ChangePasswordDialogTemplate() {
    host::DialogSpec d;
    d.style = kModal;
    d.x = 12, d.y = 19, d.cx = 206, d.cy = 83;
    d.caption = "パスワードの設定";
    constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;
    // Tabbing runs from the old password to the new one, the retyped one and the buttons, passing
    // over disabled controls. The three buttons are centred: 3 * 40 wide with two gaps of 16 makes
    // 152, which leaves 27 of the 206 units on each side.
    d.items = {
        Item(5, 6, 110, 9, IDC_OLDPW_LABEL, kLabel, kItemStatic, "古いパスワード(" "\x1E" "O" "\x1F" "ｷ):"),
        Item(118, 4, 80, 13, IDC_OLDPW, kPasswordField, kItemEdit, ""),
        Item(5, 23, 110, 9, IDC_NEWPW_LABEL, kLabel, kItemStatic, "新しいパスワード(" "\x1E" "N" "\x1F" "ｱ):"),
        Item(118, 21, 80, 13, IDC_NEWPW, kPasswordField, kItemEdit, ""),
        Item(5, 41, 110, 9, IDC_RETYPEPW_LABEL, kLabel, kItemStatic, "新しいパスワードの再入力(" "\x1E" "R" "\x1F" "ｻ):"),
        Item(118, 39, 80, 13, IDC_RETYPEPW, kPasswordField, kItemEdit, ""),
        Item(27, 62, 40, 14, IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, kItemButton, "OK"),
        Item(83, 62, 40, 14, IDC_HELP, kChild | WS_TABSTOP | BS_PUSHBUTTON, kItemButton,
             "ﾍﾙﾌﾟ(" "\x1E" "H" "\x1F" "ﾍ)"),
        Item(139, 62, 40, 14, IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, kItemButton, "ｷｬﾝｾﾙ"),
    };
    return host::BuildDialogTemplate(d);
}

}  // namespace zanto
