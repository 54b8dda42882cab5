// What keeps a skin maker's work: the session file restored at start and written within a moment
// of every change; the problems of the skin shown at their fields and in a list under the preview,
// instead of a box at every keystroke; the Edit menu over the undo history; the recent skins.
#include "unit1.h"

#include "editor/formlayout.h"
#include "editor/layoutvalues.h"
#include "editor/picturewatch.h"
#include "editor/previewview.h"
#include "editor/slotrows.h"
#include "editor/windowgrowth.h"
#include "platform/editbox.h"
#include "platform/picturebox.h"
#include "skin/errors.h"
#include "skin/fileaccess.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>
#include <map>
#include <utility>

namespace novu {

namespace {

constexpr int FieldKindRole = Qt::UserRole;
constexpr int FieldNumberRole = Qt::UserRole + 1;
/// The frame of a field whose text is wrong.
const QColor ProblemTint(0xd0, 0x20, 0x20);
/// Under the preview panel, as high as the tab leaves room for.
constexpr int ProblemListGap = 3;
constexpr int ProblemListHeight = 30;

} // namespace

QString TForm1::sessionPath() const
{
    return mPlatform.programFolder + sessionfile::fileName();
}

void TForm1::makeSessionParts()
{
    mProblemList = new QListWidget(sheet(Page::Main));
    mProblemList->setObjectName(QStringLiteral("Problems"));
    mProblemList->setAccessibleName(QStringLiteral("問題の一覧"));
    mProblemList->setFocusPolicy(Qt::ClickFocus);
    // Two rows in the room under the preview: long texts end in "…", each whole in its tooltip.
    mProblemList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mProblemList->setTextElideMode(Qt::ElideRight);
    mProblemList->setUniformItemSizes(true);
    placeProblemList();
    // Under the preview as it grows with the window, never over it.
    mGrowth->follow(mProblemList, Anchor::GrowAcrossDown);
    connect(mProblemList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { guarded([&] { goToProblem(item); }); });
    connect(mProblemList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { guarded([&] { goToProblem(item); }); });
    // Moved once the tab change is over: the click that changed it may have come from the list.
    connect(
        mPageControl, &QTabWidget::currentChanged, this, [this] { placeProblemList(); }, Qt::QueuedConnection);
    connect(&mProblems, &ProblemList::changed, this, [this] { showProblems(); });
    connect(mPictureWatch, &PictureWatch::reloaded, this,
            [this](PictureBox *image, const QString &failure) { pictureReloaded(image, failure); });

    mStatusText = new QLabel(this);
    mStatusText->setObjectName(QStringLiteral("StatusText"));
    mStatusText->setTextInteractionFlags(Qt::TextSelectableByMouse); // a path the user can copy
    statusBar()->addWidget(mStatusText, 1);
    statusBar()->setSizeGripEnabled(false);

    makeEditMenu();
    mRecentMenu = new QMenu(QStringLiteral("最近のスキン(&J)"), this);
    mRecentMenu->setObjectName(QStringLiteral("RecentSkins"));
    auto *file = menuBar()->findChild<QMenu *>(QStringLiteral("File1"));
    file->insertMenu(findChild<QAction *>(QStringLiteral("N1")), mRecentMenu);
    showRecentSkins();

    // Every change goes into the problems list, and into the session once the start-up is over; the
    // colour button shows the title colour.
    mSessionWatch = mProject.subscribe([this](const SkinProject::Change &change) {
        if (change.kind == SkinProject::Change::Value && change.number == number(LayoutValue::TitleFontColour))
            mLayoutValues->showColour();
        mProblems.projectChanged();
        if (mSessionWriter && !mRestoring)
            mSessionWriter->changed();
    });
}

void TForm1::makeEditMenu()
{
    auto *edit = new QMenu(QStringLiteral("編集(&E)"), this);
    edit->setObjectName(QStringLiteral("EditMenu"));
    menuBar()->insertMenu(findChild<QAction *>(QStringLiteral("R1")), edit);
    const QUndoStack &stack = mHistory.stack();
    const std::pair<const char *, const char16_t *> items[] = {{"Undo", u"元に戻す(&U)"}, {"Redo", u"やり直し(&R)"}};
    for (const auto &[name, caption] : items) {
        QAction *action = findChild<QAction *>(QLatin1String(name));
        action->setText(QString::fromUtf16(caption));
        edit->addAction(action);
    }
    // The menu shows which of the two there is to do; the keys do nothing either way then.
    auto *undo = findChild<QAction *>(QStringLiteral("Undo"));
    auto *redo = findChild<QAction *>(QStringLiteral("Redo"));
    undo->setEnabled(stack.canUndo());
    redo->setEnabled(stack.canRedo());
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
}

std::optional<Session> TForm1::readSession()
{
    const QString path = sessionPath();
    try {
        return sessionfile::read(path);
    } catch (const SkinError &error) {
        // Not written over: it is kept aside for whoever wants to look, and the window starts as
        // on a first start.
        const QString aside = sessionfile::fileName() + QStringLiteral(".bad");
        fileaccess::Folder folder(mPlatform.programFolder);
        const bool kept = folder.isOpen() && folder.rename(sessionfile::fileName(), aside).ok();
        showStatus(kept ? error.text() + QStringLiteral("。%1 として残しました").arg(mPlatform.programFolder + aside)
                        : error.text());
        return std::nullopt;
    }
}

void TForm1::restoreSession(const Session &session) noexcept
{
    // Paths first, so that the places and sizes that follow find their pictures loaded. Each
    // change runs its own handling; what fails is in the problems list and the restore goes on.
    mRestoring = true;
    const EditHistory::Unrecorded unrecorded(mHistory); // the restore is where the history begins
    const auto each = [](auto &&set) {
        try {
            set();
        } catch (...) { }
    };
    for (int n = 1; n <= SkinProject::SlotCount; ++n)
        each([&] { mProject.setSlotPath(n, session.values[n - 1]); });
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        each([&] { mProject.setCoord(c, session.coords[c - 1]); });
    for (int v = SkinProject::FirstLayoutValue; v <= SkinProject::ValueCount; ++v)
        each([&] { mProject.setValue(v, session.values[v - 1]); });
    each([&] { mProject.setOutputName(session.outputName); });
    mKept.recentSkins = session.recentSkins;
    mKept.zoomFactor = session.zoomFactor;
    mKept.windowSize = session.windowSize;
    mRestoring = false;
    showRecentSkins();
}

void TForm1::startKeepingSession()
{
    // Written as soon as the program is told to end, not only when the window goes.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (mSessionWriter)
            mSessionWriter->flush();
    });
    mSessionWriter = std::make_unique<SessionWriter>(sessionPath(), [this] {
        Session session = Session::of(mProject);
        session.recentSkins = mKept.recentSkins;
        session.zoomFactor = mKept.zoomFactor;
        session.windowSize = mKept.windowSize;
        return session;
    });
    mSessionWriter->onWritten = [this](const QString &failure) {
        // A box at every change would stop the typing; the status line says it until a write works.
        if (!failure.isEmpty() || mSessionFailed)
            showStatus(failure);
        mSessionFailed = !failure.isEmpty();
        emit sessionWritten(failure);
    };
}

void TForm1::keepView(std::optional<int> zoomFactor, std::optional<QSize> windowSize)
{
    if (mKept.zoomFactor == zoomFactor && mKept.windowSize == windowSize)
        return;
    mKept.zoomFactor = zoomFactor;
    mKept.windowSize = windowSize;
    if (mSessionWriter)
        mSessionWriter->changed();
}

void TForm1::addRecentSkin(const QString &path)
{
    mKept.addRecentSkin(QFileInfo(path).absoluteFilePath());
    showRecentSkins();
    if (mSessionWriter)
        mSessionWriter->changed();
}

void TForm1::showRecentSkins()
{
    mRecentMenu->clear();
    int i = 0;
    for (const QString &path : mKept.recentSkins) {
        // "&1 /skins/out.txt": the number is the key; a "&" of the path is no key.
        QString caption = QString(path).replace(u'&', QStringLiteral("&&"));
        QAction *item = mRecentMenu->addAction(QStringLiteral("&%1 %2").arg(++i).arg(caption));
        item->setObjectName(QStringLiteral("RecentSkin%1").arg(i));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { guarded([&] { openInfoFile(path); }); });
    }
    mRecentMenu->setEnabled(!mKept.recentSkins.isEmpty());
}

void TForm1::slotPathChanged(int n)
{
    // The outcome goes to the problems list here, where it is known, whoever shows the error.
    // Stored first: an error keeps the picture from loading.
    const QString path = mProject.slotPath(n);
    try {
        mSlotRows->SlotPathChanged(n);
    } catch (const SkinError &error) {
        mProblems.pictureFailed(n, path, Problem::Kind::Unstored, error.text());
        throw;
    }
    PreviewView &view = preview(SkinProject::slot(n).page);
    // A picture loading on a worker reports as the change's own error would be reported now.
    view.setLoadErrorsShown(!mRestoring && mReportSlotErrors);
    try {
        view.slotPathChanged(n);
    } catch (const SkinError &error) {
        const bool missing = !path.isEmpty() && !QFileInfo::exists(path);
        mProblems.pictureFailed(n, path, missing ? Problem::Kind::MissingFile : Problem::Kind::UnloadablePicture,
                                error.text());
        throw;
    }
    if (!view.image(n)->isLoading())                                    // else its outcome comes with the picture
        mProblems.pictureLoaded(n, path, view.image(n)->naturalSize()); // at any zoom
}

void TForm1::pictureReloaded(PictureBox *image, const QString &failure)
{
    // The file of a slot's path changed on disk: its picture, or what keeps it from loading now.
    const int n = slotOfControl(image);
    if (n == 0)
        return;
    const QString path = mProject.slotPath(n);
    if (failure.isEmpty())
        mProblems.pictureLoaded(n, path, image->naturalSize()); // at any zoom
    else
        mProblems.pictureFailed(n, path, Problem::Kind::UnloadablePicture, failure);
}

bool TForm1::reportsErrorOf(const SkinProject::Change &change) const
{
    if (mRestoring)
        return false;
    const bool slotPath = change.kind == SkinProject::Change::Value && change.number <= SkinProject::SlotCount;
    return !slotPath || mReportSlotErrors;
}

void TForm1::showProblems()
{
    if (mRestoring)
        return; // once, when the restore is over
    // A drag changes x and y at every step; the dragged part is unmarked until it is let go, and
    // the list and the tints follow once the drag ends. A typed change shows at once.
    if (std::any_of(mPreviews.begin(), mPreviews.end(),
                    [](const PreviewView *view) { return view && view->isDragging(); }))
        return;
    std::vector<Problem> now = mProblems.problems();
    if (now == mShownProblems)
        return;
    mShownProblems = std::move(now);

    const int row = mProblemList->currentRow();
    mProblemList->clear();
    std::map<std::pair<int, int>, const Problem *> firstAt;
    for (const Problem &problem : mShownProblems) {
        auto *item = new QListWidgetItem(problem.text(), mProblemList);
        item->setData(FieldKindRole, static_cast<int>(problem.fieldKind));
        item->setData(FieldNumberRole, problem.number);
        item->setToolTip(problem.text());
        firstAt.emplace(std::pair(static_cast<int>(problem.fieldKind), problem.number), &problem);
    }
    if (row >= 0 && row < mProblemList->count())
        mProblemList->setCurrentRow(row);

    const auto mark = [&](QLineEdit *field, SkinProject::Change::Kind kind, int number) {
        auto *box = qobject_cast<EditBox *>(field);
        const auto at = firstAt.find({static_cast<int>(kind), number});
        const bool wrong = at != firstAt.end();
        if (box)
            box->setTint(wrong ? ProblemTint : QColor());
        field->setToolTip(wrong ? at->second->message : QString());
    };
    for (int v = 1; v <= SkinProject::ValueCount; ++v)
        mark(fieldOf(SkinProject::Change::Value, v), SkinProject::Change::Value, v);
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        mark(fieldOf(SkinProject::Change::Coord, c), SkinProject::Change::Coord, c);
}

void TForm1::placeProblemList()
{
    const int tab = mPageControl->currentIndex();
    if (tab < 0)
        return;
    const QRect panel = mPreviews[static_cast<std::size_t>(tab)]->panel()->geometry(); // as grown
    mProblemList->setParent(mSheets[static_cast<std::size_t>(tab)]);
    mProblemList->setGeometry(panel.left(), panel.bottom() + 1 + ProblemListGap, panel.width(), ProblemListHeight);
    mProblemList->show();
    // The showing tab's problems first in view.
    for (int row = 0; row < mProblemList->count(); ++row) {
        QListWidgetItem *item = mProblemList->item(row);
        const auto kind = static_cast<SkinProject::Change::Kind>(item->data(FieldKindRole).toInt());
        if (static_cast<int>(Problem::pageOf(kind, item->data(FieldNumberRole).toInt())) == tab) {
            mProblemList->scrollToItem(item, QAbstractItemView::PositionAtTop);
            break;
        }
    }
}

void TForm1::goToProblem(const QListWidgetItem *item)
{
    if (!item)
        return;
    const auto kind = static_cast<SkinProject::Change::Kind>(item->data(FieldKindRole).toInt());
    const int number = item->data(FieldNumberRole).toInt();
    mPageControl->setCurrentIndex(static_cast<int>(Problem::pageOf(kind, number)));
    QLineEdit *field = fieldOf(kind, number);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void TForm1::showStatus(const QString &text)
{
    mStatusText->setText(text);
}

} // namespace novu
