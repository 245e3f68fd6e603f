// The settings Korvane writes when its window closes: a full disk keeps the earlier file, and the
// user is told (the program's exit status says so too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/YPlusFrm.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPlatform.h"
#include "support/SmallDisk.h"
#include "yplus/PoiFiles.h"

using namespace korvane;
namespace fs = std::filesystem;

TEST(SettingsWrite, POIsLastThatCannotBeWrittenIsSaidAndTheEarlierOneKept)
{
    test::SmallDisk disk("64k");
    if (!disk.ok())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    test::ScriptedDialogs dialogs;
    test::ScriptedPlatform platform(disk.path().string());
    const fs::path last = disk.path() / yplus::kPoisLastFile;
    {
        app::YPlusFrm w(dialogs, platform);
        w.show();
        w.Form_Unload();   // the first run writes the file
        EXPECT_FALSE(w.settingsLost());
    }
    ASSERT_TRUE(fs::exists(last));
    const std::string earlier = test::readFile(last);
    dialogs.messages.clear();

    app::YPlusFrm w(dialogs, platform);
    w.show();
    disk.fill();
    w.Form_Unload();
    EXPECT_TRUE(w.settingsLost());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "The POIs and the folder of this run could not be saved in '" +
                                       last.string() +
                                       "': No space left on device.\r\nThe file keeps those of an "
                                       "earlier run.");
    EXPECT_EQ(test::readFile(last), earlier);
}
