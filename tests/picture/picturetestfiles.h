/*
 * Lets a test read a corpus file into bytes, patch little-endian fields in place and write the
 * result out as a file for the loader.
 */
#pragma once

// Small helpers the picture tests share: corpus files, writing test files, patching fields.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace novu::testfiles {

inline QString corpusPath(const QString &relative)
{
    return QStringLiteral(NOVU_CORPUS_DIR "/") + relative;
}

inline QByteArray readCorpus(const QString &relative)
{
    QFile file(corpusPath(relative));
    // An unreadable file looks like an empty one, so callers must check where that matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline void setU16(QByteArray &bytes, qsizetype offset, quint16 value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

inline void setU32(QByteArray &bytes, qsizetype offset, quint32 value)
{
    setU16(bytes, offset, quint16(value & 0xFFFF));
    setU16(bytes, offset + 2, quint16(value >> 16));
}

inline quint32 u32(const QByteArray &bytes, qsizetype offset)
{
    quint32 value = 0;
    // Highest byte first: 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

} // namespace novu::testfiles
