/*
 * A single test that always passes, showing the test program starts.
 */
#include <gtest/gtest.h>
TEST(GuiSmoke, Starts) { SUCCEED(); }
