#pragma once

// A shot of the window against its reference image, within a tolerance: rounding in the drawing
// of text and bevels may move a channel by a few steps or the odd pixel, a changed drawing far
// more. With NOVU_UPDATE_REFERENCES set, a shot that no longer matches (or has no reference yet)
// becomes the reference instead, for a deliberate change of drawing; look at it before committing.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace novu::testing {

/// How far a channel may be off, and what share of the pixels may be off by more.
struct ShotTolerance
{
    int channel = 8;
    double share = 0.001;
};

/// The number of pixels whose channels differ by more than the tolerance; every pixel when the
/// sizes differ.
inline qint64 differingPixels(const QImage &a, const QImage &b, int channelTolerance)
{
    if (a.size() != b.size())
        return qint64(std::max(a.width() * a.height(), b.width() * b.height()));
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int off = std::max(
                {std::abs(qRed(p[column]) - qRed(q[column])), std::abs(qGreen(p[column]) - qGreen(q[column])),
                 std::abs(qBlue(p[column]) - qBlue(q[column])), std::abs(qAlpha(p[column]) - qAlpha(q[column]))});
            differing += off > channelTolerance;
        }
    }
    return differing;
}

/// Compares the shot with the PNG at referencePath. A failing shot is written beside the build
/// (failedFolder) for a look.
inline ::testing::AssertionResult matchesReference(const QImage &shot, const QString &referencePath,
                                                   const QString &failedFolder, ShotTolerance tolerance = {})
{
    const QImage reference(referencePath);
    const qint64 limit = qint64(double(shot.width()) * shot.height() * tolerance.share);
    const qint64 differing = reference.isNull() ? -1 : differingPixels(shot, reference, tolerance.channel);
    if (differing >= 0 && differing <= limit)
        return ::testing::AssertionSuccess();
    if (qEnvironmentVariableIsSet("NOVU_UPDATE_REFERENCES")) {
        QDir().mkpath(QFileInfo(referencePath).path());
        if (shot.save(referencePath, "png"))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cannot write " << referencePath.toStdString();
    }
    QDir().mkpath(failedFolder);
    const QString failed = failedFolder + u'/' + QFileInfo(referencePath).fileName();
    shot.save(failed, "png");
    if (reference.isNull())
        return ::testing::AssertionFailure()
            << "no reference image " << referencePath.toStdString()
            << " (NOVU_UPDATE_REFERENCES=1 makes it); the shot is " << failed.toStdString();
    return ::testing::AssertionFailure() << differing << " pixels differ from " << referencePath.toStdString()
                                         << " (at most " << limit << " may); the shot is " << failed.toStdString();
}

} // namespace novu::testing
