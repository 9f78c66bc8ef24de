#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

// The photograph and the icon embedded in the program carry the build's time
// stamp, not the time their files happen to have in this checkout or were
// made in the build folder, so that two builds of one commit give the same
// program.
TEST(PhotoResource, CarriesTheBuildsTimeStamp)
{
    for (const char* name : {":/velquarin-photo.jpg", ":/com.tolbrena.velquarin.icon"}) {
        SCOPED_TRACE(name);
        const QFileInfo embedded(QString::fromLatin1(name));
        ASSERT_TRUE(embedded.exists());
        EXPECT_EQ(embedded.lastModified().toSecsSinceEpoch(), VELQUARIN_SOURCE_DATE_EPOCH);
    }
}
