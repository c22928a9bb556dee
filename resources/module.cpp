// The module's identity and resources: module name and description, the string table, the
// built-in car bitmaps, the sound, the icon. Texts are CP932 (this file compiles with the CP932
// execution charset).
#include "resources/module.h"

#include <iterator>

#include "help/help.h"
#include "resources/dialogs.h"
#include "resources/ids.h"

extern const unsigned char res_zantodib1_bmp[];
extern const std::size_t res_zantodib1_bmp_size;
extern const unsigned char res_zantodib2_bmp[];
extern const std::size_t res_zantodib2_bmp_size;
extern const unsigned char res_zantodib3_bmp[];
extern const std::size_t res_zantodib3_bmp_size;
extern const unsigned char res_zantodib4_bmp[];
extern const std::size_t res_zantodib4_bmp_size;
extern const unsigned char res_zantodib5_bmp[];
extern const std::size_t res_zantodib5_bmp_size;
extern const unsigned char res_sound_wav[];
extern const std::size_t res_sound_wav_size;
extern const unsigned char res_zanto_ico[];
extern const std::size_t res_zanto_ico_size;
extern const unsigned char res_control_hlp_txt[];
extern const std::size_t res_control_hlp_txt_size;

namespace zanto {
namespace {

using win16::host::ResourceEntry;
using win16::host::ResourceName;
using win16::host::StringEntry;

constexpr ResourceName kBitmap{2, {}};
constexpr ResourceName kGroupIcon{14, {}};
constexpr ResourceName kDialog{5, {}};

// Built before the resource table below, which points into them (one file: in this order).
const std::vector<unsigned char> kUnlockDialog = UnlockDialogTemplate();
const std::vector<unsigned char> kWrongPasswordDialog = WrongPasswordDialogTemplate();
const std::vector<unsigned char> kSettingsDialog = SettingsDialogTemplate();
const std::vector<unsigned char> kAboutDialog = AboutDialogTemplate();
const std::vector<unsigned char> kChangePasswordDialog = ChangePasswordDialogTemplate();

// The string table. \n is LF and \r is CR; the error texts of the common dialogs break their
// lines with LF then CR.
const StringEntry kStrings[] = {
    {1, "コモン ダイアログの作成はDialogBox()関数呼び出し時に失敗しました。"},
    {2, "不正な構造体サイズがコモン ダイアログに渡されました。"},
    {3, "コモン ダイアログの初期化に失敗しました。\n\rメモリ不足の可能性があります。"},
    {4, "コモン ダイアログのカスタム テンプレートが見つかりません。"},
    {5, "インスタンス ハンドルがコモン ダイアログに渡されていません。"},
    {6, "指定文字列のロードに失敗しました。"},
    {7, "指定リソースが見つかりません。"},
    {8, "指定リソースのロードに失敗しました。"},
    {9, "指定リソースのロックに失敗しました。"},
    {10, "コモン ダイアログ内部の構造体のメモリ確保に失敗しました。"},
    {11, "コモン ダイアログ内部の構造体のメモリのロックに失敗しました。"},
    {12, "コモン ダイアログに渡されたフック関数はありません。\n\rENABLEHOOKはフラグとして設定されました。"},
    {13, "コモン ダイアログのリソースの設定に失敗しました。"},
    {14, "WIN.INIの[devices]セクション\n\rの文字列の解析に失敗しました。"},
    {15, "PD_RETURNDEFAULTフラグが設定されましたが、hDevMode\n\rあるいはhDevNamesフィールドのいずれかが0以外の値になっています。"},
    {21, "DEVMODEのデータとDEVNAMESのデータは矛盾しています。"},
    {22, "ICの作成に失敗しました。"},
    {25, "コモン ダイアログの初期化中にサブクラス化に失敗しました。"},
    {26, "不正なファイル名がFileOpenまたはFileSaveに渡されました。"},
    {27, "文字列を格納するためにコモン ダイアログへ渡すバッファが小さ過ぎます。"},
    {IDS_FILTER, "列車ﾃﾞｰﾀﾌｧｲﾙ(*.ZND)|*.ZND|ﾃﾞｰﾀ ﾌｧｲﾙ (*.dat)|*.dat|全てのﾌｧｲﾙ (*.*)|*.*|"},
    {IDS_ISPASSWORD, "PWProtected"},
    {IDS_INIFILE, "control.ini"},
    {IDS_SCREENSAVER, "スクリーン セーバー"},
    {IDS_PASSWORD, "パスワード"},
    {IDS_DIFFERENTPW, "新しいパスワードと再入力した新しいパスワードが一致していません。\n\n入力し直してください。"},
    {IDS_CHANGEPW, "パスワード変更"},
    {IDS_BADOLDPW, "古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。"},
    {IDS_APPNAME, "ScreenSaver.Zanto"},
    {IDS_NOHELPMEMORY, "ヘルプを起動するのに必要なメモリが足りません。.\n\nいくつかのWindowsアプリケーションを終了して、やり直してください。"},
    {IDS_HELPFILE, "control.hlp"},
    {IDS_CREDIT, "ZANTO Version 1.0\n列車が走るスクリーン セーバー\nLinux 版 2026"},
    {IDS_DATAFORMAT, "DATA File Format\nTitle Comment\nWAV File Name\nBMP File name1\nBMP File name2\n.\n.\n.\n\nお薦めデータ\nWAVは約60,000byte以内、\nBMPは横100dot×縦30dot"},
};

const ResourceEntry kResources[] = {
    {kBitmap, {0, "ZANTODIB1"}, res_zantodib1_bmp, res_zantodib1_bmp_size},
    {kBitmap, {0, "ZANTODIB2"}, res_zantodib2_bmp, res_zantodib2_bmp_size},
    {kBitmap, {0, "ZANTODIB3"}, res_zantodib3_bmp, res_zantodib3_bmp_size},
    {kBitmap, {0, "ZANTODIB4"}, res_zantodib4_bmp, res_zantodib4_bmp_size},
    {kBitmap, {0, "ZANTODIB5"}, res_zantodib5_bmp, res_zantodib5_bmp_size},
    {{0, "WAVE"}, {0, "Sound"}, res_sound_wav, res_sound_wav_size},
    {kGroupIcon, {IDI_ZANTO, {}}, res_zanto_ico, res_zanto_ico_size},
    {kDialog, {IDD_UNLOCK, {}}, kUnlockDialog.data(), kUnlockDialog.size()},
    {kDialog, {IDD_WRONGPASSWORD, {}}, kWrongPasswordDialog.data(), kWrongPasswordDialog.size()},
    {kDialog, {IDD_SETTINGS, {}}, kSettingsDialog.data(), kSettingsDialog.size()},
    {kDialog, {IDD_ABOUT, {}}, kAboutDialog.data(), kAboutDialog.size()},
    {kDialog, {IDD_CHANGEPASSWORD, {}}, kChangePasswordDialog.data(), kChangePasswordDialog.size()},
};

// The help file of the control panel ships with the program (help/control.hlp.txt); the help
// engine finds it by its name when the change-password dialog asks for "control.hlp".
[[maybe_unused]] const bool kHelpInstalled = [] {
    win16::help::InstallHelpFile("control.hlp", {reinterpret_cast<const char*>(res_control_hlp_txt),
                                                 res_control_hlp_txt_size});
    return true;
}();

}  // namespace

const win16::host::ModuleDefinition kModule = {
    "ZANTO",
    "SCRNSAVE : ザント",
    kResources,
    kStrings,
};

}  // namespace zanto
