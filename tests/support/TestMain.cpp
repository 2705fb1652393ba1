// Test entry point: one engine environment for the whole process, as every executable of the program has,
// and a home of its own.
#include "engine/pdf/EngineGlobals.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const quillon::test::CTestHome home;
    testing::InitGoogleTest(&argc, argv);
    quillon::CEngineGlobals engine;
    return RUN_ALL_TESTS();
}
