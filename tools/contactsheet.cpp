// Draws every corpus picture that loads into one PNG, each in a cell with its name and size,
// over a checkerboard so that see-through parts show. Files that are refused are listed on stdout.
//   novu_contact_sheet OUTPUT.png [CORPUS_FOLDER]
#include "picture/pictureloader.h"
#include "skin/errors.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

// Control runs one way: the pictures are loaded first, because their count fixes the number of
// rows and so the height of the image, and then each is painted into its own cell. Cells fill from
// left to right, then downwards, each 240 wide and 180 + 34 = 214 high, the lower part holding the
// label.
constexpr int CellWidth = 240, PictureHeight = 180, LabelHeight = 34, Columns = 8, Margin = 6;

struct Sheet
{
    QString name;
    novu::Picture picture;
};

std::vector<Sheet> loadAll(const QString &corpus)
{
    const QStringList Kinds{QStringLiteral("bmp"), QStringLiteral("ico"), QStringLiteral("emf"), QStringLiteral("wmf")};
    QStringList files;
    for (QDirIterator it(corpus, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    // Directory iteration promises no order; sorting keeps the cells in the same places from run
    // to run.
    files.sort();
    std::vector<Sheet> loaded;
    for (const QString &file : files) {
        const QString name = QDir(corpus).relativeFilePath(file);
        // Files of other kinds are passed over silently, so they are not listed as refused.
        if (!Kinds.contains(novu::pictureExtension(file).toLower()))
            continue;
        // A refused picture costs only its own cell; an exception of another type still ends the
        // run.
        try {
            loaded.push_back({name, novu::loadPictureFile(file)});
        } catch (const novu::PictureError &error) {
            std::printf("refused %s: %s\n", qPrintable(name), error.text().toUtf8().constData());
        }
    }
    return loaded;
}

void drawChecker(QPainter &painter, const QRect &area)
{
    // Each step of 8 in x or y flips the parity of the quotient, so neighbouring squares
    // alternate: a sum of 24 gives 3, grey, and 32 gives 4, white.
    for (int y = area.top(); y < area.bottom(); y += 8)
        for (int x = area.left(); x < area.right(); x += 8)
            painter.fillRect(QRect(x, y, 8, 8).intersected(area),
                             ((x + y) / 8) % 2 ? QColor(204, 204, 204) : QColor(Qt::white));
}

// The picture at its size, scaled down (never up) to fit the cell, centred.
void drawCell(QPainter &painter, const Sheet &sheet, QPoint origin)
{
    const QRect box(origin + QPoint(Margin, Margin), QSize(CellWidth - 2 * Margin, PictureHeight - 2 * Margin));
    const QSize size = sheet.picture.size;
    if (!sheet.picture.image.isNull()) {
        QSize fitted = size;
        if (fitted.width() > box.width() || fitted.height() > box.height())
            fitted.scale(box.size(), Qt::KeepAspectRatio);
        // Scaling can round a side down to nothing: 1000 x 1 fitted into the 228 x 168 box becomes
        // 228 x 0, which is raised to 228 x 1.
        QRect target(QPoint(), fitted.expandedTo(QSize(1, 1)));
        target.moveCenter(box.center());
        drawChecker(painter, target);
        painter.drawImage(target, sheet.picture.image);
    }
    painter.setPen(Qt::black);
    const QRect label(origin.x() + 2, origin.y() + PictureHeight, CellWidth - 4, LabelHeight);
    painter.drawText(label, Qt::AlignHCenter | Qt::TextWrapAnywhere,
                     QStringLiteral("%1\n%2 x %3").arg(sheet.name).arg(size.width()).arg(size.height()));
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform when constructed; a
    // platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: novu_contact_sheet OUTPUT.png [CORPUS_FOLDER]\n");
        return 2;
    }
    const QString corpus = args.size() > 2 ? args[2] : QStringLiteral(NOVU_CORPUS_DIR);
    const std::vector<Sheet> sheets = loadAll(corpus);
    // Rounds up, so 17 pictures take (17 + 7) / 8 = 3 rows. With none, the height below still
    // allows one row, as an image of no height could not be painted or saved.
    const int rows = (int(sheets.size()) + Columns - 1) / Columns;
    QImage out(Columns * CellWidth, std::max(1, rows) * (PictureHeight + LabelHeight), QImage::Format_RGB32);
    out.fill(QColor(238, 238, 238));
    QPainter painter(&out);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    // Picture 10 lands in column 2 of row 1, at (480, 214).
    for (int i = 0; i < int(sheets.size()); ++i)
        drawCell(painter, sheets[i], QPoint((i % Columns) * CellWidth, (i / Columns) * (PictureHeight + LabelHeight)));
    painter.end();
    if (!out.save(args[1], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    std::printf("%zu pictures drawn into %s\n", sheets.size(), qPrintable(args[1]));
    return 0;
}
