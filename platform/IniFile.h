// INI files such as Settings.ini: a loaded file answers key by key, and writes change single
// values in place.
//
// Section and key names match without regard to letter case. A missing file, section or key
// yields the default. A UTF-8 byte-order mark at the start is passed over. Writes keep every
// other byte (the mark too), line, section and their order, and replace the file atomically (a
// temporary file in the same folder, then a rename), so a crash never leaves a half-written file.
// Safe to call from any thread for different files; writes to one file are not serialised.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quillon {

// The values of one INI file as it was when loaded: the file is read and parsed once, so a
// caller's keys all come from one version of it.
class CIniFile {
public:
    // A missing file, or one that is not a readable regular file of at most 4 MiB, loads as empty.
    explicit CIniFile(const std::string& path);

    // The value text with surrounding blanks removed.
    std::string GetText(const std::string& section, const std::string& key,
                        const std::string& strDefault) const;
    // Optional blanks, an optional minus sign and the leading decimal digits of the value (none
    // gives 0); values beyond the 32-bit range are clamped.
    int GetInt(const std::string& section, const std::string& key, int nDefault) const;

private:
    const std::string* Find(const std::string& section, const std::string& key) const;

    // The first value of each (section, key), both folded to lower case.
    std::map<std::pair<std::string, std::string>, std::string> m_mapValues;
};

// One value of a WriteIniValues call.
struct SIniValue {
    std::string section;
    std::string key;
    std::string value;
};

// Writes the values in order with one replacement of the file for all: each creates the file,
// section or key when missing and replaces only that value. A value that cannot be stored is
// left out and makes the result false; the others are still written. With none written the file
// stays as it is; when the file cannot be written the old one stays and the result is false.
bool WriteIniValues(const std::vector<SIniValue>& values, const std::string& path);

// WriteIniValues with one value.
bool WriteIniValue(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& path);

} // namespace quillon
