#pragma once

#include <QByteArray>

#include <cstdint>

namespace novu::picturebytes {

// Bounds-checked little-endian reads over a file's bytes: a read past the end gives 0 and marks the
// view as overrun, so callers check once instead of before every field.
class LittleEndian
{
public:
    explicit LittleEndian(const QByteArray &bytes) : mData(bytes), mSize(bytes.size()) {}
    // Over the first bytes of a longer file: bounds are the file's, reads beyond the bytes give 0.
    LittleEndian(const QByteArray &head, qint64 fileSize) : mData(head), mSize(fileSize) {}

    qint64 size() const { return mSize; }
    bool has(qint64 offset, qint64 count) const
    {
        return offset >= 0 && count >= 0 && offset <= size() && count <= size() - offset;
    }
    quint8 u8(qint64 offset) const { return offset >= 0 && offset < mData.size() ? quint8(mData[offset]) : 0; }
    quint16 u16(qint64 offset) const { return quint16(u8(offset) | (u8(offset + 1) << 8)); }
    quint32 u32(qint64 offset) const { return quint32(u16(offset)) | (quint32(u16(offset + 2)) << 16); }
    qint32 i32(qint64 offset) const { return qint32(u32(offset)); }
    quint32 bigU32(qint64 offset) const
    {
        return (quint32(u8(offset)) << 24) | (quint32(u8(offset + 1)) << 16) | (quint32(u8(offset + 2)) << 8)
            | quint32(u8(offset + 3));
    }

private:
    const QByteArray &mData;
    qint64 mSize;
};

// Colours in a device-independent bitmap's colour table: the header's count, where 0 means all
// 2^bits for 8 bits and fewer; -1 when the header gives more than 2^bits.
inline qint64 dibColourCount(qint64 bitCount, qint64 coloursUsed)
{
    if (bitCount > 8)
        return coloursUsed;
    const qint64 most = qint64(1) << bitCount;
    if (coloursUsed > most)
        return -1;
    return coloursUsed == 0 ? most : coloursUsed;
}

// Bytes in one row of a device-independent bitmap: rows are padded to 32 bits.
inline qint64 dibStride(qint64 width, qint64 bitCount) { return ((width * bitCount + 31) / 32) * 4; }

} // namespace novu::picturebytes
