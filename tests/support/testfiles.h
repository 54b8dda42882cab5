#pragma once

// Real files for the tests: reading one back and writing one.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace novu::testing {

/// A file's bytes. A file that cannot be read gives "<cannot read PATH>" instead, which equals no
/// file's bytes (not even an empty file's): a comparison with what the file should hold fails and
/// names the file, and a test that expects no file can say so.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot read " + QFile::encodeName(path) + '>';
    return file.readAll();
}

/// Writes a whole file, replacing what was there; the result names the file it could not write.
[[nodiscard]] inline ::testing::AssertionResult writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return ::testing::AssertionFailure()
            << "cannot write " << path.toStdString() << ": " << file.errorString().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace novu::testing
