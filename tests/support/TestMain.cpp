// Test entry point: one engine environment for the whole process, as every executable of the program has.
#include "engine/pdf/EngineGlobals.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    quillon::CEngineGlobals engine;
    return RUN_ALL_TESTS();
}
