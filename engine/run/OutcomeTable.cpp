/*
 * Builds the Result words for a converted file and the message for a file the engine could not
 * convert; rows of the outcome table point at both.
 */
#include "engine/run/OutcomeTable.h"

namespace quillon {

std::string ConvertedWords(const SOutcomeFacts& facts)
{
    std::string text =
        "Converted, " + std::to_string(facts.nPages) + (facts.nPages == 1 ? " page" : " pages");
    // A zero count leaves its clause out: 40 pages with nothing else to report gives "Converted,
    // 40 pages".
    if (facts.nPagesWithoutText > 0) {
        text += ", " + std::to_string(facts.nPagesWithoutText) + " without text";
    }
    if (facts.nDroppedCharacters > 0) {
        text += ", " + std::to_string(facts.nDroppedCharacters) +
                (facts.nDroppedCharacters == 1 ? " character dropped" : " characters dropped");
    }
    return text;
}

std::string EngineSkipMessage(const SOutcomeFacts& facts, const std::string& words)
{
    return "The '" + facts.strPdfPath + "' file could not be converted (" + words + ") and was skipped.";
}

} // namespace quillon
