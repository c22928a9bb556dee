// COMMDLG's Open dialog: GetOpenFileName and CommDlgExtendedError.
//
// The dialog has the platform's layout and control ids: the name field (edt1) over the file
// list (lst1), the current folder (stc1) over the folder list (lst2: "[..]", "[name]" for each
// subfolder, "[-c-]" for the drive), the list of file types (cmb1), OK, Cancel, Help (with
// OFN_SHOWHELP) and the read-only check box (chx1, unless OFN_HIDEREADONLY). It lists and
// returns DOS paths of drive C:, the only drive there is; nothing the user types leads out of it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commdlg/file_names.h"
#include "host/dialog_template.h"
#include "host/platform.h"
#include "host/reset.h"
#include "common/cp932.h"
#include "kernel/dospath.h"
#include "kernel/farptr.h"
#include "kernel/module.h"
#include "user/dialog.h"
#include "win16/commdlg.h"
#include "win16/kernel.h"
#include "win16/listbox.h"
#include "win16/user.h"

namespace win16::commdlg {
namespace {

// The control ids of the platform's Open dialog, which custom templates use too.
constexpr SHORT kChx1 = 0x410;   // read only
constexpr SHORT kPshHelp = 0x40E;
constexpr SHORT kStc1 = 0x440;   // the current folder
constexpr SHORT kStc2 = 0x441;   // "file types" label
constexpr SHORT kStc3 = 0x442;   // "file name" label
constexpr SHORT kStc4 = 0x443;   // "folders" label
constexpr SHORT kLst1 = 0x460;   // files
constexpr SHORT kLst2 = 0x461;   // folders
constexpr SHORT kCmb1 = 0x470;   // file types
constexpr SHORT kEdt1 = 0x480;   // file name

// The size of the parameter block on the platform itself (16-bit pointers and handles), which a
// module written for it passes; this layer's own sizeof(OPENFILENAME) is accepted as well.
constexpr DWORD kPlatformStructSize = 72;

// The folder list's items say what they lead to.
constexpr DWORD kUp = 0, kSubfolder = 1, kDrive = 2;

DWORD g_lastError = 0;
host::ResetHook reset([] { g_lastError = 0; });

std::string Lower(std::string text) {
    win16::Cp932AsciiLower(text);
    return text;
}

struct OpenState {
    LPOPENFILENAME ofn = nullptr;
    std::vector<FilterPair> filters;
    int filter = -1;      // the pair chosen, -1 with no pairs
    std::string pattern;  // what the file list shows
    std::string name;     // the name field's first text
    std::string caption;
    DWORD error = 0;
    bool picked = false;
    // The hook's WM_INITDIALOG brings it the block, which it may keep for as long as the dialog
    // lives.
    kernel::KeptLong hookParam;
};

OpenState* StateOf(HWND dialog) { return static_cast<OpenState*>(LParamToPtr(GetWindowLong(dialog, DWL_USER))); }

std::string ItemText(HWND dialog, SHORT id, int index, bool combo) {
    LRESULT len = SendDlgItemMessage(dialog, id, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (len < 0) return {};
    std::string text(static_cast<std::size_t>(len) + 1, '\0');
    SendDlgItemMessage(dialog, id, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index), PtrToLParam(text.data()));
    text.resize(static_cast<std::size_t>(len));
    return text;
}

std::string FieldText(HWND dialog) {
    HWND edit = GetDlgItem(dialog, kEdt1);
    std::string text(static_cast<std::size_t>(std::max<SHORT>(0, GetWindowTextLength(edit))) + 1, '\0');
    SHORT n = GetWindowText(edit, text.data(), static_cast<SHORT>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<SHORT>(0, n)));
    return text;
}

void SetField(HWND dialog, const std::string& text) {
    SetDlgItemText(dialog, kEdt1, text.c_str());
    SendDlgItemMessage(dialog, kEdt1, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

void FocusField(HWND dialog) { SendMessage(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(dialog, kEdt1).value()), TRUE); }

// Refills both lists and the folder text from the current folder and the pattern.
void Refill(HWND dialog, const OpenState& s) {
    std::string dir = kernel::CurrentDosDir();
    auto host = kernel::MapDosPath(dir, kernel::PathUse::Existing);
    FolderListing listing = host ? ListFolder(*host, s.pattern) : FolderListing{};
    SetDlgItemText(dialog, kStc1, Lower(dir).c_str());

    SendDlgItemMessage(dialog, kLst1, LB_RESETCONTENT, 0, 0);
    for (const std::string& f : listing.files) SendDlgItemMessage(dialog, kLst1, LB_ADDSTRING, 0, PtrToLParam(f.c_str()));

    SendDlgItemMessage(dialog, kLst2, LB_RESETCONTENT, 0, 0);
    auto add = [&](const std::string& text, DWORD kind) {
        auto at = static_cast<WPARAM>(SendDlgItemMessage(dialog, kLst2, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                                         PtrToLParam(text.c_str())));
        SendDlgItemMessage(dialog, kLst2, LB_SETITEMDATA, at, static_cast<LPARAM>(kind));
    };
    bool atRoot = dir.size() <= 3;
    if (!atRoot) add("[..]", kUp);
    for (const std::string& f : listing.folders) add("[" + f + "]", kSubfolder);
    add("[-c-]", kDrive);
}

// The host folder a DOS path names, when it is a folder of drive C:.
std::optional<std::filesystem::path> FolderOf(std::string_view dos) {
    if (dos.empty() || !IsValidTypedName(dos)) return std::nullopt;
    kernel::ResolvedPath r = kernel::ResolveDosPath(dos, kernel::PathUse::Existing);
    std::error_code ec;
    if (r.error != kernel::PathError::None || !std::filesystem::is_directory(r.host, ec) || !InsideDrive(r.host))
        return std::nullopt;
    return r.host;
}

bool GoTo(HWND dialog, const OpenState& s, std::string_view dos) {
    auto host = FolderOf(dos);
    if (!host) return false;
    auto path = kernel::HostToDosPath(*host);
    if (!path || !kernel::SetCurrentDosDir(*path)) return false;
    Refill(dialog, s);
    return true;
}

// The notices of the dialog: the text the user typed, then what is wrong with it.
void Complain(HWND dialog, const OpenState& s, const std::string& typed, std::string_view utf8Reason) {
    std::string text = typed + "\n" + win16::Cp932Text(utf8Reason);
    MessageBox(dialog, text.c_str(), s.caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    FocusField(dialog);
}

constexpr std::string_view kNoFile = "ファイルが見つかりません。\nファイル名が正しいかどうか確認してください。";
constexpr std::string_view kNoPath = "パスが見つかりません。\nパス名が正しいかどうか確認してください。";
constexpr std::string_view kBadName = "ファイル名が正しくありません。";

void CopyOut(LPSTR buffer, DWORD size, std::string_view text) {
    if (!buffer || size == 0) return;
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    // Never cut a double-byte character in two.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t len = win16::IsCp932Lead(static_cast<std::uint8_t>(text[i])) ? 2 : 1;
        if (i + len > n) break;
        i += len;
        keep = i;
    }
    std::memcpy(buffer, text.data(), keep);
    buffer[keep] = 0;
}

// The user chose `dosPath`: the block takes it and the dialog ends, or it ends failing when the
// caller's buffer cannot hold the path.
void Pick(HWND dialog, OpenState& s, const std::string& dosPath) {
    LPOPENFILENAME ofn = s.ofn;
    std::size_t needed = dosPath.size() + 1;
    if (needed > ofn->nMaxFile) {
        if (ofn->nMaxFile >= 2) {
            ofn->lpstrFile[0] = static_cast<char>(needed & 0xFF);
            ofn->lpstrFile[1] = static_cast<char>((needed >> 8) & 0xFF);
        }
        s.error = FNERR_BUFFERTOOSMALL;
        EndDialog(dialog, 0);
        return;
    }
    std::memcpy(ofn->lpstrFile, dosPath.c_str(), needed);
    NameOffsets at = OffsetsOf(dosPath);
    ofn->nFileOffset = at.file;
    ofn->nFileExtension = at.extension;
    CopyOut(ofn->lpstrFileTitle, ofn->nMaxFileTitle, std::string_view(dosPath).substr(at.file));
    auto chosen = static_cast<LRESULT>(SendDlgItemMessage(dialog, kCmb1, CB_GETCURSEL, 0, 0));
    if (chosen >= 0) ofn->nFilterIndex = static_cast<DWORD>(chosen + 1);
    if (!(ofn->Flags & OFN_HIDEREADONLY)) {
        if (IsDlgButtonChecked(dialog, kChx1)) ofn->Flags |= OFN_READONLY;
        else ofn->Flags &= ~OFN_READONLY;
    }
    s.picked = true;
    EndDialog(dialog, 1);
}

void NewPattern(HWND dialog, OpenState& s, const std::string& pattern) {
    s.pattern = pattern;
    Refill(dialog, s);
    SetField(dialog, pattern);
    LPOPENFILENAME ofn = s.ofn;
    // The caller's custom filter keeps the pattern typed last, after an empty description.
    if (ofn->lpstrCustomFilter && ofn->nMaxCustFilter >= pattern.size() + 3) {
        ofn->lpstrCustomFilter[0] = 0;
        std::memcpy(ofn->lpstrCustomFilter + 1, pattern.c_str(), pattern.size() + 1);
        ofn->lpstrCustomFilter[pattern.size() + 2] = 0;
    }
}

// OK, Enter, or a double click on a file: what the name field holds decides.
void Accept(HWND dialog, OpenState& s) {
    std::string typed(Trimmed(FieldText(dialog)));
    if (typed.empty()) {
        MessageBeep(0);
        return;
    }
    DWORD flags = s.ofn->Flags;
    if (!IsValidTypedName(typed)) return Complain(dialog, s, typed, kBadName);
    if (HasWildcards(typed)) {
        // A pattern, perhaps with a folder: go there and list what matches.
        SplitName split = SplitFolder(typed);
        if (HasWildcards(split.folder)) return Complain(dialog, s, typed, kBadName);
        if (!split.folder.empty() && !GoTo(dialog, s, split.folder)) return Complain(dialog, s, typed, kNoPath);
        return NewPattern(dialog, s, split.name);
    }
    auto full = kernel::FullDosPath(typed);
    // There is no other drive.
    if (!full || full->size() < 2 || (*full)[0] != 'C' || (*full)[1] != ':') return Complain(dialog, s, typed, kNoPath);

    kernel::ResolvedPath found = kernel::ResolveDosPath(typed, kernel::PathUse::Existing);
    std::error_code ec;
    if (found.error == kernel::PathError::None) {
        if (!InsideDrive(found.host)) return Complain(dialog, s, typed, kBadName);
        if (std::filesystem::is_directory(found.host, ec)) {
            if (!GoTo(dialog, s, typed)) return Complain(dialog, s, typed, kNoPath);
            return SetField(dialog, s.pattern);
        }
        auto dos = kernel::HostToDosPath(found.host);
        if (!dos) return Complain(dialog, s, typed, kBadName);
        return Pick(dialog, s, *dos);
    }
    // A name typed without an extension may mean the default one.
    SplitName split = SplitFolder(typed);
    if (found.error == kernel::PathError::NoFile && s.ofn->lpstrDefExt && *s.ofn->lpstrDefExt &&
        split.name.find('.') == std::string::npos) {
        std::string withExt = typed + "." + s.ofn->lpstrDefExt;
        kernel::ResolvedPath again = kernel::ResolveDosPath(withExt, kernel::PathUse::Existing);
        if (again.error == kernel::PathError::None && !std::filesystem::is_directory(again.host, ec) &&
            InsideDrive(again.host))
            if (auto dos = kernel::HostToDosPath(again.host)) return Pick(dialog, s, *dos);
        full = kernel::FullDosPath(withExt);
        if (!full) return Complain(dialog, s, typed, kBadName);
    }
    if (found.error == kernel::PathError::NoFolder && (flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)))
        return Complain(dialog, s, typed, kNoPath);
    if (flags & OFN_FILEMUSTEXIST) return Complain(dialog, s, typed, kNoFile);
    // A file that does not exist yet, in a folder that does (or need not): its full DOS path.
    if (found.error == kernel::PathError::NoFile) {
        auto folder = kernel::ResolveDosPath(typed, kernel::PathUse::Create);
        if (folder.error == kernel::PathError::None && !InsideDrive(folder.host)) return Complain(dialog, s, typed, kBadName);
    }
    Pick(dialog, s, *full);
}

void OpenSelectedFolder(HWND dialog, OpenState& s) {
    auto at = static_cast<LRESULT>(SendDlgItemMessage(dialog, kLst2, LB_GETCURSEL, 0, 0));
    if (at < 0) return;
    auto kind = static_cast<DWORD>(SendDlgItemMessage(dialog, kLst2, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    bool moved = false;
    if (kind == kUp) {
        moved = GoTo(dialog, s, "..");
    } else if (kind == kDrive) {
        moved = GoTo(dialog, s, "C:\\");
    } else {
        std::string item = ItemText(dialog, kLst2, static_cast<int>(at), false);
        if (item.size() > 2) moved = GoTo(dialog, s, item.substr(1, item.size() - 2));
    }
    if (!moved) return Complain(dialog, s, ItemText(dialog, kLst2, static_cast<int>(at), false), kNoPath);
    SendDlgItemMessage(dialog, kLst2, LB_SETCURSEL, 0, 0);
    SetField(dialog, s.pattern);
}

void PlaceOnScreen(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int x = std::clamp<int>(r.left, 0, std::max(0, sw - w));
    int y = std::clamp<int>(r.top, 0, std::max(0, sh - h));
    if (x != r.left || y != r.top)
        SetWindowPos(dialog, HWND(), static_cast<SHORT>(x), static_cast<SHORT>(y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Init(HWND dialog, OpenState& s) {
    SetWindowText(dialog, s.caption.c_str());
    for (const FilterPair& f : s.filters)
        SendDlgItemMessage(dialog, kCmb1, CB_ADDSTRING, 0, PtrToLParam(f.description.c_str()));
    if (s.filter >= 0) SendDlgItemMessage(dialog, kCmb1, CB_SETCURSEL, static_cast<WPARAM>(s.filter), 0);
    DWORD flags = s.ofn->Flags;
    if (HWND check = GetDlgItem(dialog, kChx1)) {
        if (flags & OFN_HIDEREADONLY) ShowWindow(check, SW_HIDE);
        else CheckDlgButton(dialog, kChx1, (flags & OFN_READONLY) ? 1 : 0);
    }
    if (HWND help = GetDlgItem(dialog, kPshHelp); help && !(flags & OFN_SHOWHELP)) ShowWindow(help, SW_HIDE);
    SendDlgItemMessage(dialog, kEdt1, EM_LIMITTEXT, 127, 0);
    Refill(dialog, s);
    SetField(dialog, s.name.empty() ? s.pattern : s.name);
    PlaceOnScreen(dialog);
}

BOOL CALLBACK OpenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLong(dialog, DWL_USER, lParam);
        OpenState* s = StateOf(dialog);
        Init(dialog, *s);
        if (s->ofn->Flags & OFN_ENABLEHOOK) s->ofn->lpfnHook(dialog, message, wParam, s->hookParam.value());
        FocusField(dialog);
        return FALSE;
    }
    OpenState* s = StateOf(dialog);
    if (!s) return FALSE;
    // A hook sees every message first; nonzero keeps the dialog's own handling from it.
    if ((s->ofn->Flags & OFN_ENABLEHOOK) && s->ofn->lpfnHook(dialog, message, wParam, lParam)) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    WORD code = HIWORD(static_cast<DWORD>(lParam));
    switch (static_cast<SHORT>(wParam)) {
        case IDOK:
            if (GetFocus() == GetDlgItem(dialog, kLst2)) OpenSelectedFolder(dialog, *s);
            else Accept(dialog, *s);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case kPshHelp:
            if (HWND owner = s->ofn->hwndOwner)
                PostMessage(owner, RegisterWindowMessage("commdlg_help"), static_cast<WPARAM>(dialog.value()), 0);
            return TRUE;
        case kLst1:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                auto at = static_cast<LRESULT>(SendDlgItemMessage(dialog, kLst1, LB_GETCURSEL, 0, 0));
                if (at >= 0) SetField(dialog, ItemText(dialog, kLst1, static_cast<int>(at), false));
                if (code == LBN_DBLCLK && at >= 0) Accept(dialog, *s);
            }
            return TRUE;
        case kLst2:
            if (code == LBN_DBLCLK) OpenSelectedFolder(dialog, *s);
            return TRUE;
        case kCmb1:
            if (code == CBN_SELCHANGE) {
                auto at = static_cast<LRESULT>(SendDlgItemMessage(dialog, kCmb1, CB_GETCURSEL, 0, 0));
                if (at >= 0 && at < static_cast<LRESULT>(s->filters.size())) {
                    s->filter = static_cast<int>(at);
                    s->pattern = s->filters[static_cast<std::size_t>(at)].pattern;
                    Refill(dialog, *s);
                    SetField(dialog, s->pattern);
                }
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// The dialog as the platform laid it out, in dialog units.
const user::DialogTemplate& StandardTemplate() {
    static const user::DialogTemplate t = [] {
        using win16::Cp932Text;
        static const std::string kName = Cp932Text("ファイル名(&N):"), kFolders = Cp932Text("ディレクトリ(&D):"),
                                 kTypes = Cp932Text("ファイルの種類(&T):"), kCancel = Cp932Text("キャンセル"),
                                 kHelp = Cp932Text("ヘルプ(&H)"), kReadOnly = Cp932Text("読み取り専用(&R)"),
                                 kTitle = Cp932Text("ファイルを開く");
        using host::DialogItemSpec;
        constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
        host::DialogSpec layout;
        layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        layout.x = 36, layout.y = 24, layout.cx = 264, layout.cy = 134;
        layout.caption = kTitle;
        layout.items = {
            {6, 6, 90, 10, static_cast<WORD>(kStc3), kChild | SS_LEFT, host::kItemStatic, kName},
            {6, 16, 90, 12, static_cast<WORD>(kEdt1), kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, host::kItemEdit, ""},
            {6, 32, 90, 68, static_cast<WORD>(kLst1), kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY,
             host::kItemListBox, ""},
            {110, 6, 92, 10, static_cast<WORD>(kStc4), kChild | SS_LEFT, host::kItemStatic, kFolders},
            {110, 18, 92, 10, static_cast<WORD>(kStc1), kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX, host::kItemStatic, ""},
            {110, 32, 92, 68, static_cast<WORD>(kLst2), kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
             host::kItemListBox, ""},
            {6, 104, 90, 10, static_cast<WORD>(kStc2), kChild | SS_LEFT, host::kItemStatic, kTypes},
            {6, 114, 90, 40, static_cast<WORD>(kCmb1), kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
             host::kItemComboBox, ""},
            {110, 115, 92, 12, static_cast<WORD>(kChx1), kChild | WS_TABSTOP | BS_AUTOCHECKBOX, host::kItemButton, kReadOnly},
            {208, 6, 50, 14, static_cast<WORD>(IDOK), kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, host::kItemButton, "OK"},
            {208, 24, 50, 14, static_cast<WORD>(IDCANCEL), kChild | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, host::kItemButton,
             kCancel},
            {208, 46, 50, 14, static_cast<WORD>(kPshHelp), kChild | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, host::kItemButton,
             kHelp},
        };
        auto bytes = host::BuildDialogTemplate(layout);
        return *user::ParseDialogTemplate(bytes);
    }();
    return t;
}

// The template the dialog is made from: the caller's (OFN_ENABLETEMPLATE), or the platform's.
std::optional<user::DialogTemplate> TemplateFor(const OPENFILENAME& ofn, DWORD* error) {
    if (ofn.Flags & OFN_ENABLETEMPLATEHANDLE) {
        auto block = HGLOBAL(ofn.hInstance.value());
        auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
        if (!bytes) {
            *error = CDERR_NOTEMPLATE;
            return std::nullopt;
        }
        auto parsed = user::ParseDialogTemplate({bytes, GlobalSize(block)});
        GlobalUnlock(block);
        if (!parsed) *error = CDERR_LOADRESFAILURE;
        return parsed;
    }
    if (ofn.Flags & OFN_ENABLETEMPLATE) {
        if (!ofn.lpTemplateName) {
            *error = CDERR_NOTEMPLATE;
            return std::nullopt;
        }
        if (!ofn.hInstance) {
            *error = CDERR_NOHINSTANCE;
            return std::nullopt;
        }
        auto bytes = kernel::ResourceBytes(ofn.hInstance, RT_DIALOG(), ofn.lpTemplateName);
        if (bytes.empty()) {
            *error = CDERR_FINDRESFAILURE;
            return std::nullopt;
        }
        auto parsed = user::ParseDialogTemplate(bytes);
        if (!parsed) *error = CDERR_LOADRESFAILURE;
        return parsed;
    }
    return StandardTemplate();
}

// Checks the block and prepares the dialog's state; the error code when the dialog cannot run.
DWORD Prepare(LPOPENFILENAME ofn, OpenState& s) {
    if (!ofn) return CDERR_INITIALIZATION;
    if (ofn->lStructSize != sizeof(OPENFILENAME) && ofn->lStructSize != kPlatformStructSize) return CDERR_STRUCTSIZE;
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) return CDERR_NOHOOK;
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) return FNERR_BUFFERTOOSMALL;
    s.ofn = ofn;
    s.caption = ofn->lpstrTitle ? std::string(ofn->lpstrTitle) : win16::Cp932Text("ファイルを開く");

    // The initial name: it must end inside its buffer and be a name a user could type.
    std::size_t len = strnlen(ofn->lpstrFile, ofn->nMaxFile);
    if (len == ofn->nMaxFile) return FNERR_INVALIDFILENAME;
    std::string initial(Trimmed(std::string_view(ofn->lpstrFile, len)));
    if (!IsValidTypedName(initial)) return FNERR_INVALIDFILENAME;

    s.filters = ParseFilter(ofn->lpstrFilter);
    if (!s.filters.empty()) {
        s.filter = (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= s.filters.size()) ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
        s.pattern = s.filters[static_cast<std::size_t>(s.filter)].pattern;
    } else {
        s.pattern = "*.*";
    }
    // With index 0 the caller's custom filter names the pattern.
    if (ofn->nFilterIndex == 0 && ofn->lpstrCustomFilter && ofn->nMaxCustFilter > 2) {
        std::size_t d = strnlen(ofn->lpstrCustomFilter, ofn->nMaxCustFilter);
        if (d + 1 < ofn->nMaxCustFilter) {
            std::size_t p = strnlen(ofn->lpstrCustomFilter + d + 1, ofn->nMaxCustFilter - d - 1);
            if (p > 0 && d + 1 + p < ofn->nMaxCustFilter) s.pattern.assign(ofn->lpstrCustomFilter + d + 1, p);
        }
    }

    // The starting folder: the initial name's own folder, the initial folder, or the current one.
    SplitName split = SplitFolder(initial);
    if (HasWildcards(split.folder)) return FNERR_INVALIDFILENAME;
    std::string start;
    if (!split.folder.empty() && FolderOf(split.folder)) start = split.folder;
    else if (ofn->lpstrInitialDir && FolderOf(ofn->lpstrInitialDir)) start = ofn->lpstrInitialDir;
    if (!start.empty())
        if (auto host = FolderOf(start))
            if (auto dos = kernel::HostToDosPath(*host)) kernel::SetCurrentDosDir(*dos);
    if (!split.folder.empty() && start == split.folder) initial = split.name;
    if (HasWildcards(initial)) s.pattern = initial;
    else s.name = initial;
    return 0;
}

}  // namespace
}  // namespace win16::commdlg

namespace win16 {

BOOL GetOpenFileName(LPOPENFILENAME ofn) {
    using namespace commdlg;
    g_lastError = 0;
    std::string wasCurrent = kernel::CurrentDosDir();
    OpenState s;
    if (DWORD error = Prepare(ofn, s)) {
        g_lastError = error;
        kernel::SetCurrentDosDir(wasCurrent);
        return FALSE;
    }
    DWORD templateError = 0;
    auto t = TemplateFor(*ofn, &templateError);
    if (!t) {
        g_lastError = templateError;
        kernel::SetCurrentDosDir(wasCurrent);
        return FALSE;
    }
    HINSTANCE instance = (ofn->Flags & OFN_ENABLETEMPLATE) ? ofn->hInstance : HINSTANCE();
    host::Trace(host::TraceEvent::DialogOpen, "commdlg-open");
    // With no selector left to keep for the hook's block, the dialog fails as it would without
    // one for its own state.
    HWND dialog;
    if (!(ofn->Flags & OFN_ENABLEHOOK) || s.hookParam.set(PtrToLParam(ofn)))
        dialog = user::CreateDialogFrom(instance, *t, ofn->hwndOwner, OpenDialogProc, PtrToLParam(&s), true);
    if (!dialog) s.error = CDERR_DIALOGFAILURE;
    else user::RunModalDialog(dialog, MSGF_DIALOGBOX);
    host::Trace(host::TraceEvent::DialogEnd, "commdlg-open " + std::to_string(s.picked ? 1 : 0));
    // The folder the user went to stays current after a choice, as on the platform, unless the
    // caller asked otherwise.
    if (!s.picked || (ofn->Flags & OFN_NOCHANGEDIR)) kernel::SetCurrentDosDir(wasCurrent);
    g_lastError = s.picked ? 0 : s.error;
    return s.picked ? TRUE : FALSE;
}

DWORD CommDlgExtendedError() { return commdlg::g_lastError; }

}  // namespace win16
