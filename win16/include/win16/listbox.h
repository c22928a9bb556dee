// USER's list boxes and combo boxes: styles, messages and notifications.
//
// Items are CP932 texts; LB_ADDSTRING and the other messages that take a text carry its far
// pointer in lParam (PtrToLParam). Indexes count from 0; LB_ERR (-1) is "none" and "failure".
#pragma once

#include "win16/types.h"
#include "win16/user.h"

namespace win16 {

// ---- LISTBOX -------------------------------------------------------------------------------

constexpr DWORD LBS_NOTIFY = 0x0001;            // the parent hears LBN_SELCHANGE and LBN_DBLCLK
constexpr DWORD LBS_SORT = 0x0002;              // LB_ADDSTRING keeps the items in order
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;       // not supported: one selection
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

// LB_ADDSTRING: lParam the text; returns its index (in order with LBS_SORT, else at the end).
constexpr UINT LB_ADDSTRING = WM_USER + 1;
// LB_INSERTSTRING: wParam the index (-1: the end), lParam the text; returns the index.
constexpr UINT LB_INSERTSTRING = WM_USER + 2;
// LB_DELETESTRING: wParam the index; returns the count left.
constexpr UINT LB_DELETESTRING = WM_USER + 3;
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
// LB_SETCURSEL: wParam the index (-1: none); LB_ERR for -1 or an index out of range.
constexpr UINT LB_SETCURSEL = WM_USER + 7;
constexpr UINT LB_GETCURSEL = WM_USER + 9;
// LB_GETTEXT: wParam the index, lParam the buffer (large enough: LB_GETTEXTLEN + 1 bytes).
constexpr UINT LB_GETTEXT = WM_USER + 10;
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
// LB_SELECTSTRING / LB_FINDSTRING: wParam the index to search after (-1: from the start),
// lParam a prefix matched without regard to ASCII case; the index found, or LB_ERR.
constexpr UINT LB_SELECTSTRING = WM_USER + 13;
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
constexpr UINT LB_FINDSTRING = WM_USER + 16;
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
// LB_SETITEMDATA: wParam the index, lParam the item's value; a far pointer in it keeps its
// selector while the item holds it (LB_ERRSPACE when no more selectors can be kept).
constexpr UINT LB_GETITEMDATA = WM_USER + 26;
constexpr UINT LB_SETITEMDATA = WM_USER + 27;

constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// ---- COMBOBOX ------------------------------------------------------------------------------
// Every combo box of this layer is a drop-down list (CBS_DROPDOWNLIST): a field showing the
// selected item, and a list that drops down below it (a click, F4 or Alt+Down) to choose from.
// Up and Down change the selection while the list is closed as well.

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;

constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

constexpr UINT CB_GETEDITSEL = WM_USER + 0;
constexpr UINT CB_LIMITTEXT = WM_USER + 1;
constexpr UINT CB_SETEDITSEL = WM_USER + 2;
constexpr UINT CB_ADDSTRING = WM_USER + 3;
constexpr UINT CB_DELETESTRING = WM_USER + 4;
constexpr UINT CB_GETCOUNT = WM_USER + 6;
constexpr UINT CB_GETCURSEL = WM_USER + 7;
constexpr UINT CB_GETLBTEXT = WM_USER + 8;
constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;
constexpr UINT CB_INSERTSTRING = WM_USER + 10;
constexpr UINT CB_RESETCONTENT = WM_USER + 11;
constexpr UINT CB_FINDSTRING = WM_USER + 12;
constexpr UINT CB_SELECTSTRING = WM_USER + 13;
constexpr UINT CB_SETCURSEL = WM_USER + 14;
// CB_SHOWDROPDOWN: wParam TRUE drops the list down, FALSE closes it.
constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15;
// CB_SETITEMDATA: as LB_SETITEMDATA (CB_ERRSPACE when no more selectors can be kept).
constexpr UINT CB_GETITEMDATA = WM_USER + 16;
constexpr UINT CB_SETITEMDATA = WM_USER + 17;
constexpr UINT CB_GETDROPPEDSTATE = WM_USER + 23;

constexpr WORD CBN_ERRSPACE = static_cast<WORD>(-1);
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;

}  // namespace win16
