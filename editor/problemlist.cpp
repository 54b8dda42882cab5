#include "problemlist.h"

#include "skin/numbers.h"

#include <QRect>

#include <algorithm>

namespace novu {

namespace {

using Field = SkinProject::Change::Kind;

} // namespace

Page Problem::pageOf(SkinProject::Change::Kind fieldKind, int number)
{
    return fieldKind == Field::Coord ? SkinProject::slot(SkinProject::slotOfCoord(number)).page
                                     : SkinProject::pageOfValue(number);
}

QString Problem::text() const
{
    const QString where =
        fieldKind == Field::Coord ? SkinProject::describeCoord(number) : SkinProject::describeValue(number);
    return where + QStringLiteral(": ") + message;
}

ProblemList::ProblemList(const SkinProject &project, QObject *parent) : QObject(parent), mProject(project) { }

int ProblemList::bodyOf(Page page)
{
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        if (SkinProject::slot(n).page == page)
            return n;
    return 0;
}

std::optional<QRect> ProblemList::shownRect(int n) const
{
    const std::optional<QSize> &size = mPictures[n - 1].size;
    const auto x = tryTextToInteger(mProject.coord(2 * n - 1));
    const auto y = tryTextToInteger(mProject.coord(2 * n));
    if (!size || size->isEmpty() || !x || !y)
        return std::nullopt;
    return QRect(QPoint(*x, *y), *size);
}

void ProblemList::addSlotProblems(int n, std::vector<Problem> &into) const
{
    const QString path = mProject.slotPath(n);
    const SlotPicture &picture = mPictures[n - 1];
    if (path.isEmpty())
        into.push_back({Problem::Kind::NoPicture, Field::Value, n, QStringLiteral("画像ファイルが指定されていません")});
    else if (picture.failure && picture.path == path)
        into.push_back({*picture.failure, Field::Value, n, picture.message});

    for (const int c : {2 * n - 1, 2 * n})
        if (!tryTextToInteger(mProject.coord(c)))
            into.push_back({Problem::Kind::NotANumber, Field::Coord, c, notAWholeNumber(mProject.coord(c))});

    // The player draws a window's parts over its body: one that misses the body wholly is lost.
    const Page page = SkinProject::slot(n).page;
    const int body = bodyOf(page);
    if (n == body)
        return;
    const auto own = shownRect(n);
    const auto bodyRect = shownRect(body);
    if (own && bodyRect && !own->intersects(*bodyRect))
        into.push_back({Problem::Kind::OutsideBody, Field::Coord, 2 * n - 1,
                        QStringLiteral("画像が%1の画像の外にあります").arg(SkinProject::slot(body).caption)});
}

std::vector<Problem> ProblemList::problems() const
{
    std::vector<Problem> all;
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        addSlotProblems(n, all);
    for (int v = SkinProject::FirstLayoutValue; v <= SkinProject::ValueCount; ++v)
        if (!tryTextToInteger(mProject.value(v)))
            all.push_back({Problem::Kind::NotANumber, Field::Value, v, notAWholeNumber(mProject.value(v))});
    for (const auto &[source, found] : mAdded)
        all.insert(all.end(), found.begin(), found.end());
    // Tab by tab; within a tab, slots before layout values and found before added, as gathered.
    std::stable_sort(all.begin(), all.end(), [](const Problem &a, const Problem &b) {
        return static_cast<int>(a.page()) < static_cast<int>(b.page());
    });
    return all;
}

std::optional<Problem> ProblemList::problemAt(SkinProject::Change::Kind fieldKind, int number) const
{
    for (const Problem &problem : problems())
        if (problem.fieldKind == fieldKind && problem.number == number)
            return problem;
    return std::nullopt;
}

void ProblemList::projectChanged()
{
    emit changed();
}

void ProblemList::pictureLoaded(int n, const QString &path, QSize size)
{
    mPictures[n - 1] = {path, size, std::nullopt, QString()};
    emit changed();
}

void ProblemList::pictureFailed(int n, const QString &path, Problem::Kind kind, const QString &message)
{
    SlotPicture &picture = mPictures[n - 1];
    picture.path = path;
    picture.failure = kind;
    picture.message = message;
    emit changed();
}

void ProblemList::setProblemsOf(const QString &source, std::vector<Problem> found)
{
    if (found.empty())
        mAdded.erase(source);
    else
        mAdded[source] = std::move(found);
    emit changed();
}

} // namespace novu
