#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

// The photograph embedded in the program carries the build's time stamp, not
// the time its file happens to have in this checkout, so that two builds of
// one commit give the same program.
TEST(PhotoResource, CarriesTheBuildsTimeStamp)
{
    const QFileInfo photo(QStringLiteral(":/velquarin-photo.jpg"));
    ASSERT_TRUE(photo.exists());
    EXPECT_EQ(photo.lastModified().toSecsSinceEpoch(), VELQUARIN_SOURCE_DATE_EPOCH);
}
