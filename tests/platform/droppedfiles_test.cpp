// Dropped files: a file manager's URLs become local paths, anything else names no file.
#include "platform/droppedfiles.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace novu {
namespace {

// Feeds droppedFiles() the data of a made-up drop and compares the paths it returns with those of
// a table row, order included. The parameterised test builds the data from the row: URLs if the
// row lists some, text if it has some. A separate test passes a null pointer instead. The rows
// with plain text alone expect an empty list, so text that reads like a path or a file URL must
// not be taken for a file.
struct DropCase
{
    const char *name;
    QStringList urls;  ///< as a file manager writes them
    QString text;      ///< plain text beside them, or alone
    QStringList files; ///< the local paths expected
};

// GoogleTest finds this by the row's type and prints the name when a row fails; without it the
// report would show the struct's raw bytes.
void PrintTo(const DropCase &row, std::ostream *os)
{
    *os << row.name;
}

class DroppedFiles : public ::testing::TestWithParam<DropCase>
{ };

TEST_P(DroppedFiles, AreTheLocalPathsOfTheFileUrlsInOrder)
{
    const DropCase &row = GetParam();
    // The event below holds just a pointer to this, so the data has to be declared first and
    // outlive it.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &url : row.urls)
        urls << QUrl(url);
    // A row without URLs leaves the format off altogether instead of setting an empty list.
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!row.text.isEmpty())
        data.setText(row.text);
    // Through a real drop event, as the window receives it.
    const QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(droppedFiles(drop.mimeData()), row.files);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DroppedFiles,
    ::testing::Values(
        DropCase{
            "OneFile", {QStringLiteral("file:///home/u/skin/play.bmp")}, {}, {QStringLiteral("/home/u/skin/play.bmp")}},
        DropCase{"EscapesDecoded",
                 {QStringLiteral("file:///home/u/my%20skins/%E6%9C%AC%E4%BD%93.bmp")},
                 {},
                 {QStringLiteral("/home/u/my skins/本体.bmp")}},
        DropCase{
            "LocalhostIsLocal", {QStringLiteral("file://localhost/tmp/a.bmp")}, {}, {QStringLiteral("/tmp/a.bmp")}},
        DropCase{"AnotherMachinesFileLeftOut", {QStringLiteral("file://server/share/a.bmp")}, {}, {}},
        DropCase{"SeveralInOrder",
                 {QStringLiteral("file:///b/2.bmp"), QStringLiteral("file:///a/1.bmp")},
                 {},
                 {QStringLiteral("/b/2.bmp"), QStringLiteral("/a/1.bmp")}},
        DropCase{"WebAddressAmongFilesLeftOut",
                 {QStringLiteral("https://example.org/x.bmp"), QStringLiteral("file:///a/1.bmp")},
                 {},
                 {QStringLiteral("/a/1.bmp")}},
        DropCase{"OnlyAWebAddress", {QStringLiteral("https://example.org/x.bmp")}, {}, {}},
        DropCase{"PlainTextOfAPath", {}, QStringLiteral("/home/u/skin/play.bmp"), {}},
        DropCase{"PlainTextOfAUrl", {}, QStringLiteral("file:///home/u/skin/play.bmp"), {}},
        DropCase{"NothingAtAll", {}, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DroppedFilesTest, NoDataNamesNoFile)
{
    EXPECT_TRUE(droppedFiles(nullptr).isEmpty());
}

} // namespace
} // namespace novu
