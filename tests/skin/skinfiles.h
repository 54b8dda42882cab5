#pragma once

// File helpers the skin tests share: the bytes of a real file, and writing one.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace novu::skintest {

/// "<missing>" for a file that cannot be read, so that it never equals an empty piece.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace novu::skintest
