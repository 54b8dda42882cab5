#pragma once

#include "skin/skinproject.h"

#include <QUndoStack>

#include <utility>
#include <vector>

namespace novu {

/// Undo and redo over the SkinProject's texts. The history listens to the project itself, first of
/// its listeners, and records every change (what changed, the text before, the text after); a step
/// of the stack holds such changes, and undoing or redoing it writes the texts back, so the
/// project's other listeners do what the change did when it was first made: the fields show the
/// texts, pictures move or load, the settings file is written. Changes made by undo or redo are
/// not recorded again.
class EditHistory
{
public:
    /// How a step grows with the changes that follow it: a Typing step with the changes of the
    /// same field, a Drag step with the rest of the same drag, a Nudge step with further nudges of
    /// the same element, as long as nothing else happened in between (see endMerging).
    enum class Merge { Never, Typing, Drag, Nudge };

    explicit EditHistory(SkinProject &project);

    const QUndoStack &stack() const { return mStack; }

    /// While one lives, the project's changes are not recorded: the start-up restore is where the
    /// history begins.
    class Unrecorded
    {
    public:
        explicit Unrecorded(EditHistory &history) : mHistory(history), mWas(std::exchange(history.mReplaying, true)) { }
        ~Unrecorded() { mHistory.mReplaying = mWas; }
        Unrecorded(const Unrecorded &) = delete;
        Unrecorded &operator=(const Unrecorded &) = delete;

    private:
        EditHistory &mHistory;
        bool mWas;
    };

    /// The changes recorded while a Step lives are one step of the stack; a Step made while
    /// another lives joins the outer one. Changes recorded outside any Step are a step each.
    class Step
    {
    public:
        explicit Step(EditHistory &history, Merge merge = Merge::Never, const void *key = nullptr);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        EditHistory &mHistory;
        bool mOuter;
    };

    /// The next change starts a step of its own, whatever it is: the focus left a field, a new
    /// drag began, a step was undone or redone.
    void endMerging() { ++mSession; }

    void undo();
    void redo();

private:
    class TextsCommand;
    struct Entry
    {
        SkinProject::Change::Kind kind;
        int number;
        QString before;
        QString after;
    };
    /// Takes a change the project reported; while undo or redo writes, changes are not taken.
    void record(const SkinProject::Change &change);
    static void absorb(std::vector<Entry> &entries, const Entry &entry);
    void push(std::vector<Entry> entries, Merge merge, const void *key);
    void replay(const std::vector<Entry> &entries, bool forward);

    SkinProject &mProject;
    QUndoStack mStack;
    /// True while changes are not recorded: undo or redo writes, or an Unrecorded lives.
    bool mReplaying = false;
    int mSession = 0;
    // The step being gathered while a Step lives.
    bool mGathering = false;
    Merge mMerge = Merge::Never;
    const void *mKey = nullptr;
    std::vector<Entry> mGathered;
    SkinProject::Subscription mSubscription; // last: it goes first
};

} // namespace novu
