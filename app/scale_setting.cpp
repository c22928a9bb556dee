#include "app/scale_setting.h"

#include <string>

#include "host/scale.h"
#include "session/profiles.h"

namespace zanto::app {

std::optional<int> ProfileScale(const std::filesystem::path& driveC, std::ostream& err) {
    // A file that cannot be read is told of by the saver's own reads of it.
    const auto value = win16::host::profiles::ReadValue(driveC, "C:\\WINDOWS\\CONTROL.INI", kScaleSection, kScaleKey);
    if (!value) return std::nullopt;
    if (auto scale = win16::host::ParseScale(value->text)) return scale;
    err << "zanto: " << value->file.string() << ": [" << kScaleSection << "] " << kScaleKey << "=" << value->text
        << " is not 1 to 8 or auto; the scale is auto\n";
    return std::nullopt;
}

int ChosenScale(std::optional<int> option, const std::filesystem::path& driveC, std::ostream& err) {
    // A given option returns before control.ini is opened, so a bad entry there brings no warning.
    if (option) return *option;
    return ProfileScale(driveC, err).value_or(win16::host::kAutoScale);
}

}  // namespace zanto::app
