// The command line of the desktop program: only two switches are read.
#include "ui/shell/ConverterApp.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(ConverterAppTest, OnlyEmbeddingAndAutomationSwitchesSuppressTheSplash)
{
    const struct {
        QStringList arrArguments;
        bool bShowSplash;
    } arrCases[] = {
        {{}, true},
        {{"/Embedding"}, false},
        {{"-aUtOmAtIoN"}, false},
        {{"-embedding"}, false},
        {{"/p", "report.pdf"}, true},
        {{"Embedding"}, true}, // a file name, not a switch
        {{"--Embedding"}, true},
        {{"/Embeddings"}, true},
        {{"report.pdf", "/Automation"}, false},
    };
    for (const auto& row : arrCases) {
        EXPECT_EQ(ShouldShowSplash(row.arrArguments), row.bShowSplash)
            << row.arrArguments.join(' ').toStdString();
    }
}

} // namespace
} // namespace quillon
