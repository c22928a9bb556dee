// The Win16 API of this layer: everything a module written against Windows 3.1 calls.
#pragma once

#include "win16/commdlg.h"
#include "win16/gdi.h"
#include "win16/kernel.h"
#include "win16/listbox.h"
#include "win16/mmsystem.h"
#include "win16/types.h"
#include "win16/user.h"
#include "win16/vk.h"
#include "win16/winhelp.h"
#include "win16/winnls.h"
