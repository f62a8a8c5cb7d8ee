// One file under two names, found through the file system.
#include "platform/same_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int MAX_LINKS = 40; // as the system follows them before it gives up (ELOOP)

// Where a file that does not exist yet would be made: the path made absolute, a symbolic link
// at its end followed (one that points nowhere yet, say), and the rest resolved as far as it
// exists.
fs::path place_of(const std::string& name) {
    std::error_code error;
    fs::path place = fs::absolute(name, error);
    if (error) return name;
    for (int links = 0; links < MAX_LINKS && fs::is_symlink(fs::symlink_status(place, error));
         ++links) {
        const fs::path target = fs::read_symlink(place, error);
        if (error) break;
        place = target.is_absolute() ? target : place.parent_path() / target;
    }
    const fs::path resolved = fs::weakly_canonical(place, error);
    return error ? place.lexically_normal() : resolved;
}

// Windows' file names are the same in either case.
std::string comparable(const fs::path& place) {
    std::string text = place.string();
#ifdef _WIN32
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
#endif
    return text;
}

} // namespace

bool name_one_file(const std::string& a, const std::string& b) {
    std::error_code error;
    const bool a_exists = fs::exists(a, error);
    const bool b_exists = fs::exists(b, error);
    if (a_exists && b_exists)
        return fs::equivalent(a, b, error) && !error && !fs::is_character_file(a, error);
    if (a_exists || b_exists) return false;
    return comparable(place_of(a)) == comparable(place_of(b));
}
