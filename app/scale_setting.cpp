/*
 * Picks the pixel scale of a run from the first source that yields one. ChosenScale takes the
 * option or asks ProfileScale, which maps the DOS path of control.ini to a host file, reads it and
 * parses the entry. Each failure there ends as an empty result, which becomes auto.
 */
#include "app/scale_setting.h"

#include <string>

#include "host/backend.h"
#include "host/scale.h"
#include "kernel/dospath.h"
#include "kernel/profile.h"
#include "kernel/profile_file.h"

namespace zanto::app {

std::optional<int> ProfileScale(const std::filesystem::path& driveC, std::ostream& err) {
    namespace kernel = win16::kernel;
    // The drive root must be set before MapDosPath can resolve a C: path to a folder below it.
    kernel::SetDriveRoot(driveC, driveC);
    const auto file = kernel::MapDosPath("C:\\WINDOWS\\CONTROL.INI", kernel::PathUse::Existing);
    if (!file) return std::nullopt;
    const kernel::profile::FileBytes bytes = kernel::profile::ReadProfileFile(*file);
    // A file that cannot be read is told of by the saver's own reads of it.
    if (bytes.status != kernel::profile::FileStatus::Read) return std::nullopt;
    const std::optional<std::string> value = kernel::profile::FindValue(*bytes.bytes, kScaleSection, kScaleKey);
    if (!value) return std::nullopt;
    if (auto scale = win16::host::ParseScale(*value)) return scale;
    err << "zanto: " << file->string() << ": [" << kScaleSection << "] " << kScaleKey << "=" << *value
        << " is not 1 to 8 or auto; the scale is auto\n";
    return std::nullopt;
}

int ChosenScale(std::optional<int> option, const std::filesystem::path& driveC, std::ostream& err) {
    // A given option returns before control.ini is opened, so a bad entry there brings no warning.
    if (option) return *option;
    return ProfileScale(driveC, err).value_or(win16::host::kAutoScale);
}

}  // namespace zanto::app
