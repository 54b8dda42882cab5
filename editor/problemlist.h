#pragma once

// What keeps the skin from being right, found live from the project and the pictures as they
// loaded, each named at its field so the window can show it there and lead the user to it. No
// widgets: the window shows the list, and other parts (the preview) add what they find.

#include "skin/skinproject.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace novu {

struct Problem
{
    enum class Kind {
        NoPicture,         ///< a slot whose path is empty
        MissingFile,       ///< a slot path that names no file
        UnloadablePicture, ///< a file that is no picture the window can load
        Unstored,          ///< a slot path the settings file could not take
        NotANumber,        ///< a coordinate or layout value that is no whole number
        OutsideBody,       ///< a picture wholly outside its window's body
        Overlap,           ///< pictures over each other (found by the preview)
    };
    Kind kind;
    SkinProject::Change::Kind fieldKind; ///< the field it is shown at: a value or a coordinate
    int number;                          ///< the value or coordinate number of that field
    QString message;                     ///< what is wrong, in the user's words

    /// The tab its field is on.
    Page page() const { return pageOf(fieldKind, number); }
    static Page pageOf(SkinProject::Change::Kind fieldKind, int number);
    /// The field's name in messages ("スロット 2（再生）の x 座標") and the message.
    QString text() const;
    bool operator==(const Problem &) const = default;
};

class ProblemList : public QObject
{
    Q_OBJECT
public:
    explicit ProblemList(const SkinProject &project, QObject *parent = nullptr);

    /// Every problem, tab by tab in the order of the tabs, each tab's in the order of its fields.
    std::vector<Problem> problems() const;
    /// The first problem shown at one field.
    std::optional<Problem> problemAt(SkinProject::Change::Kind fieldKind, int number) const;

    /// Any value of the project changed.
    void projectChanged();
    /// Where a slot's picture is loaded, the outcome for the path it was loaded from: a result for
    /// a path the slot no longer holds counts for nothing, so a late one can do no harm.
    void pictureLoaded(int n, const QString &path, QSize size);
    void pictureFailed(int n, const QString &path, Problem::Kind kind, const QString &message);
    /// The problems another part found, in place of those it gave before (none to clear them).
    void setProblemsOf(const QString &source, std::vector<Problem> found);

    /// The slot whose picture is its window's body: the first of its tab.
    static int bodyOf(Page page);

signals:
    /// The list may have changed.
    void changed();

private:
    struct SlotPicture
    {
        QString path;              ///< the path of the last outcome
        std::optional<QSize> size; ///< of the picture shown, which a failure leaves as it was
        std::optional<Problem::Kind> failure;
        QString message;
    };

    void addSlotProblems(int n, std::vector<Problem> &into) const;
    std::optional<QRect> shownRect(int n) const;

    const SkinProject &mProject;
    std::array<SlotPicture, SkinProject::SlotCount> mPictures;
    std::map<QString, std::vector<Problem>> mAdded;
};

} // namespace novu
