/*
 * Turns the text changes the project reports into undo steps, and writes the recorded texts back
 * to undo or redo them. A change goes from record() straight to push(), or, while a Step lives,
 * into mGathered, which the outermost Step pushes when it ends. Since replay() writes through the
 * same project that reports to record(), mReplaying keeps those writes out of the history.
 */
#include "edithistory.h"

#include <QScopedValueRollback>
#include <QUndoCommand>

#include <algorithm>
#include <utility>

namespace novu {

/// One step: texts to write back on undo, and forward again on redo, in the order they first
/// changed. Its first redo, when the stack takes it, finds the texts already there and writes
/// nothing.
class EditHistory::TextsCommand : public QUndoCommand
{
public:
    TextsCommand(EditHistory &history, std::vector<Entry> entries, Merge merge, const void *key)
        : mHistory(history), mEntries(std::move(entries)), mMerge(merge), mKey(key), mSession(history.mSession)
    { }

    void undo() override { mHistory.replay(mEntries, false); }
    void redo() override { mHistory.replay(mEntries, true); }
    // The stack tries mergeWith() only between commands of equal id other than -1, so the cast
    // there meets only a TextsCommand.
    int id() const override { return mMerge == Merge::Never ? -1 : 1; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const TextsCommand *>(other);
        if (next->mMerge != mMerge || next->mKey != mKey || next->mSession != mSession)
            return false;
        for (const Entry &entry : next->mEntries)
            absorb(mEntries, entry);
        // Typed and taken back again: the step changes nothing, so the stack drops it.
        setObsolete(std::all_of(mEntries.begin(), mEntries.end(),
                                [](const Entry &entry) { return entry.before == entry.after; }));
        return true;
    }

private:
    EditHistory &mHistory;
    std::vector<Entry> mEntries;
    Merge mMerge;
    const void *mKey;
    int mSession;
};

EditHistory::EditHistory(SkinProject &project)
    : mProject(project), mSubscription(project.subscribe([this](const SkinProject::Change &c) { record(c); }))
{ }

void EditHistory::record(const SkinProject::Change &change)
{
    if (mReplaying)
        return;
    // The project already holds the new text when it reports a change, so the text after is read
    // from it.
    const Entry entry{change.kind, change.number, change.previous, mProject.text(change.kind, change.number)};
    if (mGathering) {
        absorb(mGathered, entry);
        return;
    }
    push({entry}, Merge::Never, nullptr);
}

void EditHistory::absorb(std::vector<Entry> &entries, const Entry &entry)
{
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const Entry &e) { return e.kind == entry.kind && e.number == entry.number; });
    // The first text before is kept: "a" to "ab", then "ab" to "abc", becomes "a" to "abc".
    if (same == entries.end())
        entries.push_back(entry);
    else
        same->after = entry.after;
}

void EditHistory::push(std::vector<Entry> entries, Merge merge, const void *key)
{
    // Pushing a step that changes nothing would still discard the steps waiting for redo.
    std::erase_if(entries, [](const Entry &entry) { return entry.before == entry.after; });
    if (entries.empty())
        return;
    // The stack owns the command and deletes it once it is merged into the one before.
    mStack.push(new TextsCommand(*this, std::move(entries), merge, key));
}

void EditHistory::replay(const std::vector<Entry> &entries, bool forward)
{
    const QScopedValueRollback<bool> replaying(mReplaying, true);
    for (const Entry &entry : entries)
        mProject.setText(entry.kind, entry.number, forward ? entry.after : entry.before);
}

void EditHistory::undo()
{
    endMerging();
    mStack.undo();
    // Without a new session, typing on in the same field could merge into the step now on top.
    endMerging();
}

void EditHistory::redo()
{
    endMerging();
    mStack.redo();
    endMerging();
}

EditHistory::Step::Step(EditHistory &history, Merge merge, const void *key)
    : mHistory(history), mOuter(!history.mGathering)
{
    // An inner Step's merge and key are ignored; the outer one's hold.
    if (!mOuter)
        return;
    mHistory.mGathering = true;
    mHistory.mMerge = merge;
    mHistory.mKey = key;
}

EditHistory::Step::~Step()
{
    if (!mOuter)
        return;
    mHistory.mGathering = false;
    mHistory.push(std::exchange(mHistory.mGathered, {}), mHistory.mMerge, mHistory.mKey);
}

} // namespace novu
