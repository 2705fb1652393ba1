// Private-profile (INI file) access in the manner of the Windows profile API.
//
// Section and key names match without regard to letter case. A missing file,
// section or key yields the default. A UTF-8 byte-order mark at the start is
// passed over. Writes keep every other byte (the mark too), line, section and
// their order, and replace the file atomically (a temporary file in the same
// folder, then a rename), so a crash never leaves a half-written file.
// Safe to call from any thread for different files; calls on one file are not
// serialised.
#pragma once

#include <string>
#include <vector>

namespace quillon {

// Reads an integer: optional blanks, an optional minus sign and the leading
// decimal digits of the value (none gives 0); values beyond the 32-bit range
// are clamped.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int nDefault,
                         const std::string& path);

// Reads the value text with surrounding blanks removed.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& strDefault, const std::string& path);

// Creates the file, section or key when missing and replaces only that value.
// Returns false when the file could not be written; the old file then stays.
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path);

// One value of a WritePrivateProfileStrings call.
struct SProfileValue {
    std::string section;
    std::string key;
    std::string value;
};

// Writes the values in order, each as WritePrivateProfileString would, with one replacement
// of the file for all. A value that cannot be stored is left out and makes the result false;
// the others are still written. With none written the file stays as it is.
bool WritePrivateProfileStrings(const std::vector<SProfileValue>& values, const std::string& path);

} // namespace quillon
