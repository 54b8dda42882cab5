#pragma once

// Hand-built enhanced metafiles and metafiles for the picture tests: little-endian values
// appended one after another, and the two kinds' headers and records on top of them.

#include "picture/gdiplayer.h"
#include "picture/metafilerecords.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>
#include <QtEndian>
#include <QtGlobal>

#include <initializer_list>
#include <vector>

namespace novu::testfiles {

/// Little-endian values appended one after another.
class LeBytes
{
public:
    LeBytes &u8(quint8 v)
    {
        mB.append(char(v));
        return *this;
    }
    LeBytes &u16(quint16 v) { return u8(quint8(v & 0xff)).u8(quint8(v >> 8)); }
    LeBytes &u32(quint32 v) { return u16(quint16(v & 0xffff)).u16(quint16(v >> 16)); }
    LeBytes &i16(qint16 v) { return u16(quint16(v)); }
    LeBytes &i32(qint32 v) { return u32(quint32(v)); }
    LeBytes &append(const QByteArray &b)
    {
        mB.append(b);
        return *this;
    }
    /// Zero bytes up to the next multiple of `unit`.
    LeBytes &pad(qsizetype unit)
    {
        while (mB.size() % unit)
            mB.append(char(0));
        return *this;
    }
    qsizetype size() const { return mB.size(); }
    const QByteArray &bytes() const { return mB; }

private:
    QByteArray mB;
};

/// GDI's COLORREF of a colour: red in the lowest byte.
inline quint32 colorRef(QRgb c)
{
    return quint32(qRed(c)) | quint32(qGreen(c)) << 8 | quint32(qBlue(c)) << 16;
}

/// A BITMAPINFOHEADER, 40 bytes, of a bitmap one plane deep.
inline QByteArray dibInfoHeader(qint32 width, qint32 height, quint16 bitCount, quint32 compression = 0,
                                quint32 coloursUsed = 0)
{
    LeBytes b;
    b.u32(40).i32(width).i32(height).u16(1).u16(bitCount).u32(compression);
    b.u32(0).u32(0).u32(0).u32(coloursUsed).u32(0); // image size, resolution, colours used, important
    return b.bytes();
}

/// The header of a hand-built enhanced metafile. The defaults are a picture one inch square
/// (96 x 96 image pixels), recorded on a device of 10 pixels a millimetre (254 device pixels to
/// the inch).
struct EmfHeader
{
    QRect bounds = QRect(QPoint(0, 0), QPoint(253, 253));  // device pixels, both corners inside
    QRect frame = QRect(QPoint(0, 0), QPoint(2540, 2540)); // 0.01 mm, the corners as stored
    QSize devicePixels = QSize(1000, 750);
    QSize deviceMillimetres = QSize(100, 75);
};

/// An enhanced metafile built a record at a time: by type and 32-bit values, or by type and a
/// ready body. bytes() adds EMR_EOF and fills in the header's size and record count.
class EmfBuilder
{
public:
    explicit EmfBuilder(const EmfHeader &header = EmfHeader())
    {
        const QRect &b = header.bounds, &f = header.frame;
        mB.u32(quint32(metafile::EmfRecord::Header)).u32(88);
        mB.i32(b.left()).i32(b.top()).i32(b.right()).i32(b.bottom());
        mB.i32(f.left()).i32(f.top()).i32(f.right()).i32(f.bottom());
        mB.u32(Signature).u32(Version);
        mB.u32(0).u32(0);                            // bytes, records: filled in by bytes()
        mB.u16(Handles).u16(0).u32(0).u32(0).u32(0); // handles, reserved, description, palette
        mB.i32(header.devicePixels.width()).i32(header.devicePixels.height());
        mB.i32(header.deviceMillimetres.width()).i32(header.deviceMillimetres.height());
        mRecords = 1;
    }

    EmfBuilder &add(metafile::EmfRecord type, std::initializer_list<qint32> values)
    {
        return add(type, std::vector<qint32>(values));
    }
    EmfBuilder &add(metafile::EmfRecord type, const std::vector<qint32> &values)
    {
        LeBytes body;
        for (qint32 v : values)
            body.i32(v);
        return add(type, body.bytes());
    }
    /// The body is padded to a multiple of four bytes, as every record is.
    EmfBuilder &add(metafile::EmfRecord type, const QByteArray &body)
    {
        LeBytes padded;
        padded.append(body).pad(4);
        mB.u32(quint32(type)).u32(quint32(8 + padded.size())).append(padded.bytes());
        ++mRecords;
        return *this;
    }

    QByteArray bytes() const
    {
        LeBytes b = mB;
        b.u32(quint32(metafile::EmfRecord::Eof)).u32(20).u32(0).u32(16).u32(20); // no palette
        QByteArray out = b.bytes();
        qToLittleEndian(quint32(out.size()), out.data() + 48);
        qToLittleEndian(quint32(mRecords + 1), out.data() + 52);
        return out;
    }

    // Records several tests use.
    EmfBuilder &selectObject(quint32 index) { return add(metafile::EmfRecord::SelectObject, {qint32(index)}); }
    EmfBuilder &selectStock(metafile::StockObject object)
    {
        return selectObject(metafile::StockObjectFlag | quint32(object));
    }
    EmfBuilder &textColor(QRgb c) { return add(metafile::EmfRecord::SetTextColor, {qint32(colorRef(c))}); }
    EmfBuilder &bkColor(QRgb c) { return add(metafile::EmfRecord::SetBkColor, {qint32(colorRef(c))}); }
    /// EMR_CREATEBRUSHINDIRECT of a solid brush into object slot `index`.
    EmfBuilder &solidBrush(quint32 index, QRgb c)
    {
        return add(metafile::EmfRecord::CreateBrushIndirect,
                   {qint32(index), qint32(metafile::BrushSolid), qint32(colorRef(c)), 0});
    }
    /// A brush record of the DIB kind (EMR_CREATEMONOBRUSH, EMR_CREATEDIBPATTERNBRUSHPT): the
    /// bitmap's info block (header and colour table) and its bits.
    EmfBuilder &dibBrush(metafile::EmfRecord type, quint32 index, const QByteArray &info, const QByteArray &bits)
    {
        LeBytes body;
        body.u32(index).u32(metafile::DibRgbColors);
        body.u32(32).u32(quint32(info.size())).u32(quint32(32 + info.size())).u32(quint32(bits.size()));
        body.append(info).append(bits);
        return add(type, body.bytes());
    }
    /// EMR_STRETCHDIBITS copying the whole bitmap (`info` a header and any masks or colour table)
    /// onto `dest`, in device pixels.
    EmfBuilder &stretchDiBits(const QRect &dest, QSize source, const QByteArray &info, const QByteArray &bits)
    {
        constexpr quint32 InfoAt = 80; // the record's fixed part
        LeBytes body;
        body.i32(dest.left()).i32(dest.top()).i32(dest.right()).i32(dest.bottom()); // bounds
        body.i32(dest.left()).i32(dest.top()).i32(0).i32(0).i32(source.width()).i32(source.height());
        body.u32(InfoAt).u32(quint32(info.size())).u32(InfoAt + quint32(info.size())).u32(quint32(bits.size()));
        body.u32(metafile::DibRgbColors).u32(metafile::SrcCopy).i32(dest.width()).i32(dest.height());
        body.append(info).append(bits);
        return add(metafile::EmfRecord::StretchDiBits, body.bytes());
    }
    /// EMR_EXTSELECTCLIPRGN with rectangles in device pixels, its bounds the default picture's.
    EmfBuilder &clipRegion(const std::vector<QRect> &rects, metafile::RegionMode mode)
    {
        const quint32 rectBytes = quint32(16 * rects.size());
        LeBytes body;
        body.u32(32 + rectBytes).u32(quint32(mode));
        body.u32(32).u32(1).u32(quint32(rects.size())).u32(rectBytes).i32(0).i32(0).i32(254).i32(254); // RGNDATAHEADER
        for (const QRect &r : rects)
            body.i32(r.left()).i32(r.top()).i32(r.right() + 1).i32(r.bottom() + 1);
        return add(metafile::EmfRecord::ExtSelectClipRgn, body.bytes());
    }

    static constexpr quint32 Signature = 0x464D4520; // " EMF"
    static constexpr quint32 Version = 0x10000;
    static constexpr quint16 Handles = 8; // room for the few objects a test makes

private:
    LeBytes mB;
    int mRecords = 0;
};

/// The headers of a hand-built placeable metafile.
struct WmfHeader
{
    QSize size = QSize(96, 96); // the bounding box, logical units from (0, 0)
    quint16 unitsPerInch = 96;
    quint16 objects = 4;
};

/// A placeable metafile built a record at a time: by function and 16-bit parameters, or by
/// function and a ready body. bytes() adds the end record.
class WmfBuilder
{
public:
    explicit WmfBuilder(const WmfHeader &header = WmfHeader())
    {
        mB.u32(PlaceableKey).u16(0).i16(0).i16(0);
        mB.i16(qint16(header.size.width())).i16(qint16(header.size.height())).u16(header.unitsPerInch).u32(0);
        quint16 checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= qFromLittleEndian<quint16>(mB.bytes().constData() + 2 * i);
        mB.u16(checksum);
        // In memory, 9 words of header, version 3; the file size and largest record stay 0,
        // as the player does not need them.
        mB.u16(1).u16(9).u16(0x0300).u32(0).u16(header.objects).u32(0).u16(0);
    }

    WmfBuilder &add(metafile::WmfRecord function, std::initializer_list<qint16> params)
    {
        LeBytes body;
        for (qint16 v : params)
            body.i16(v);
        return add(function, body.bytes());
    }
    /// The body is padded to whole 16-bit words.
    WmfBuilder &add(metafile::WmfRecord function, const QByteArray &body)
    {
        LeBytes padded;
        padded.append(body).pad(2);
        mB.u32(quint32(3 + padded.size() / 2)).u16(quint16(function)).append(padded.bytes());
        return *this;
    }

    QByteArray bytes() const
    {
        LeBytes b = mB;
        b.u32(3).u16(quint16(metafile::WmfRecord::Eof));
        return b.bytes();
    }

    // Records several tests use.
    WmfBuilder &selectObject(quint16 index) { return add(metafile::WmfRecord::SelectObject, {qint16(index)}); }
    WmfBuilder &textColor(QRgb c) { return add(metafile::WmfRecord::SetTextColor, colour(c)); }
    WmfBuilder &bkColor(QRgb c) { return add(metafile::WmfRecord::SetBkColor, colour(c)); }

    static constexpr quint32 PlaceableKey = 0x9AC6CDD7;

private:
    static QByteArray colour(QRgb c)
    {
        LeBytes b;
        b.u32(colorRef(c));
        return b.bytes();
    }

    LeBytes mB;
};

} // namespace novu::testfiles
