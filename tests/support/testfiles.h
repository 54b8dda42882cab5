#pragma once

// Real files for the window's tests: reading one back and writing one.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace novu::testing {

/// A file's bytes. A file that cannot be read is a failure naming it, and gives no bytes.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString() << ": " << file.errorString().toStdString();
        return {};
    }
    return file.readAll();
}

/// Writes a whole file, replacing what was there; the result names the file it could not write.
[[nodiscard]] inline ::testing::AssertionResult writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return ::testing::AssertionFailure() << "cannot write " << path.toStdString() << ": "
                                             << file.errorString().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace novu::testing
