// The one list of conversion options: for each field of ConversionOptions, where Settings.ini keeps
// it and how quillon-cli sets it. Settings.ini, the helper's protocol and quillon-cli go through
// the list; an option's default is its field's initial value, and the options tree names the field
// in its own item.
#pragma once

#include "engine/run/ConversionOptions.h"

#include <cstdint>
#include <span>

namespace quillon {

// How quillon-cli sets a field.
enum class EFlagKind {
    None,     // not from the command line
    Switches, // arrNames[i] is the switch that sets choice i (nullptr: no switch for it)
    Choice,   // szFlag NAME sets the index of NAME in arrNames
    Text,     // szFlag VALUE sets the text as given
    PageSpan, // szFlag FIRST-LAST selects the pages FIRST to LAST, FIRST no more than LAST
    Number,   // szFlag N sets the number N, from nMin to nMax
};

// Another name of a Choice flag's value, such as utf8 for utf-8.
struct SChoiceAlias {
    const char* szName;
    int nChoice;
};

struct SOptionRow {
    // The field; exactly one of the two is set.
    int ConversionOptions::*pnField = nullptr;
    std::string ConversionOptions::*pstrField = nullptr;
    // Where Settings.ini keeps the field; no section for a field that is never stored.
    const char* szSection = nullptr;
    const char* szKey = nullptr;
    EFlagKind eFlag = EFlagKind::None;
    const char* szFlag = nullptr; // the flag that takes a value
    // The switches, or the values a Choice flag takes; values match in any letter case.
    std::span<const char* const> arrNames = {};
    std::span<const SChoiceAlias> arrAliases = {}; // other names of a Choice flag's values
    const char* szValueName = nullptr;             // the value as --help names it
    const char* szExample = nullptr;               // a value of a PageSpan flag, for its usage error
    int nMin = 0;                                  // the numbers a Number flag takes
    int nMax = 0;
    const char* szHelp = nullptr;
    bool bShapesOutput = false; // a change of the field changes the bytes of an output

    constexpr bool IsStored() const { return szSection != nullptr; }
};

// Every field of ConversionOptions once, in the order quillon-cli --help lists them.
std::span<const SOptionRow> OptionRows();

// The hash of the fields that shape an output's bytes: 64-bit FNV-1a of "KEY=VALUE\n" for each such
// row in table order, named by its Settings.ini key. The same values give the same hash in every
// build and on every machine; a change of any other field leaves it.
std::uint64_t OutputOptionsHash(const ConversionOptions& options);

} // namespace quillon
