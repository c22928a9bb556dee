// What the rest of the layer shares about the files that OpenFile opens.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "win16/types.h"

namespace win16::kernel {

// DOS error codes as OpenFile reports them in nErrCode.
constexpr UINT kErrorFileNotFound = 2;
constexpr UINT kErrorPathNotFound = 3;
constexpr UINT kErrorTooManyOpenFiles = 4;
constexpr UINT kErrorAccessDenied = 5;
constexpr UINT kErrorInvalidAccess = 12;

// The host file that OpenFile takes for `name` (CP932): a bare name searched along OpenFile's
// path, any other mapped on drive C: (or a host absolute path as it is). Nothing, with the DOS
// error that OpenFile reports in `error`, when there is none; whether the file can be opened is
// not asked.
std::optional<std::filesystem::path> FindFile(std::string_view name, UINT* error);

// Closes every file of the handle table; a session starts and ends with none open.
void ResetFiles();

}  // namespace win16::kernel
