// Conversion options for round trips: a record whose every field holds a value of its own, and
// gtest's printing of a record field by field, so that a failure names the field that was lost.
// Every test file that compares records includes this header, so that all print them alike.
#pragma once

#include "engine/run/OptionTable.h"

#include <ostream>
#include <string>

namespace quillon {

inline void PrintTo(const ConversionOptions& options, std::ostream* pOut)
{
    const std::span<const SOptionRow> rows = OptionRows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const SOptionRow& row = rows[index];
        *pOut << (index == 0 ? "{" : ", ");
        if (row.szKey != nullptr) {
            *pOut << row.szKey;
        } else {
            *pOut << "row " << index;
        }
        if (row.pnField != nullptr) {
            *pOut << "=" << options.*row.pnField;
        } else {
            *pOut << "=\"" << options.*row.pstrField << '"';
        }
    }
    *pOut << "}";
}

namespace test {

// Every field at a value unlike its default and unlike every other field's.
inline ConversionOptions EveryOptionChanged()
{
    ConversionOptions options;
    int nValue = 11;
    for (const SOptionRow& row : OptionRows()) {
        if (row.pnField != nullptr) {
            options.*row.pnField = nValue;
        } else {
            options.*row.pstrField = "text " + std::to_string(nValue);
        }
        ++nValue;
    }
    return options;
}

} // namespace test
} // namespace quillon
