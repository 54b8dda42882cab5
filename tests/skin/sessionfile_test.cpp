// The session file over real files in a temporary folder, and its writer's one write per burst of
// changes. Tests run as root, where the kernel lets every write through, so the write-protected
// cases check the layer's own refusal.
#include "skin/errors.h"
#include "skin/sessionfile.h"
#include "tests/support/posixonly.h"
#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using novu::IoError;
using novu::Session;
using novu::SessionWriter;
using novu::SkinProject;
namespace sessionfile = novu::sessionfile;
using novu::testing::fileBytes;
using novu::testing::writeAll;

namespace {

/// A session in which every text differs from its neighbours' and from the defaults, with texts
/// a skin maker really leaves behind: Japanese, blanks, a sign, a hexadecimal form, nothing.
Session everyTextDifferent()
{
    SkinProject project;
    // Values 7, 14 and so on stay empty. The others end in a blank, so trimming or dropping empty
    // texts would show up as a difference after reading back.
    for (int v = 1; v <= SkinProject::ValueCount; ++v)
        project.setValue(v, v % 7 == 0 ? QString() : u"値 %1 $C "_s.arg(v));
    // The numbers cross from negative to positive: 13 gives -1 and 14 gives 2. Each fifth
    // coordinate is a lone sign, which has to survive as text.
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        project.setCoord(c, c % 5 == 0 ? u"-"_s : QString::number(c * 3 - 40));
    project.setOutputName(u"スキン 1"_s);
    // The project's texts are taken here, so they must be set before this line. The recent skins,
    // zoom and window size are then set on the session itself.
    Session session = Session::of(project);
    session.recentSkins = {u"/skins/a.txt"_s, u"/スキン/b.txt"_s};
    session.zoomFactor = 3;
    session.windowSize = QSize(900, 500);
    return session;
}

// googletest builds a new fixture for each test, so each one starts with its own empty folder.
class SessionFileTest : public testing::Test
{
protected:
    QString path() const { return mDir.path() + u"/"_s + sessionfile::fileName(); }
    // Hidden names are listed too, so a temporary left beside the session file under a dot name
    // would fail the comparisons.
    QStringList entries() const
    {
        return QDir(mDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir mDir;
};

TEST_F(SessionFileTest, WrittenSessionReadsBackEqualAndLeavesNoTemporary)
{
    const Session session = everyTextDifferent();
    sessionfile::write(path(), session);
    EXPECT_EQ(sessionfile::read(path()), session);
    EXPECT_EQ(entries(), QStringList{sessionfile::fileName()});

    // Written again over itself: still the one file, now with the new texts.
    Session changed = session;
    changed.values[3] = u"/other.bmp"_s;
    // The file on disk still holds zoom 3. Reading back an unset zoom shows that the old file was
    // replaced whole and that an absent value stays absent.
    changed.zoomFactor.reset();
    sessionfile::write(path(), changed);
    EXPECT_EQ(sessionfile::read(path()), changed);
    EXPECT_EQ(entries(), QStringList{sessionfile::fileName()});
}

// A missing file gives an empty optional, while a malformed one throws IoError, so a caller can
// tell a first start from a damaged file.
TEST_F(SessionFileTest, MissingFileIsNoSession)
{
    EXPECT_EQ(sessionfile::read(path()), std::nullopt);
    EXPECT_TRUE(entries().isEmpty()) << "reading creates nothing";
}

TEST_F(SessionFileTest, LinkStaysLinkAndItsTargetIsReplaced)
{
    NOVU_POSIX_ONLY("symbolic links, which Qt makes as shortcuts on Windows");
    const QString target = mDir.path() + u"/kept.json"_s;
    ASSERT_TRUE(writeAll(target, "{}"));
    ASSERT_TRUE(QFile::link(target, path()));
    sessionfile::write(path(), everyTextDifferent());
    EXPECT_EQ(QFile::symLinkTarget(path()), target);
    // Read through the target's own path, so the new session must have landed in the linked file.
    EXPECT_EQ(sessionfile::read(target), everyTextDifferent());
}

TEST_F(SessionFileTest, WriteProtectedFileIsRefusedAndKept)
{
    ASSERT_TRUE(writeAll(path(), "kept"));
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    try {
        sessionfile::write(path(), everyTextDifferent());
        // ADD_FAILURE records the failure and goes on, so the checks below still tell whether the
        // file was changed.
        ADD_FAILURE() << "a write-protected session file was replaced";
    } catch (const IoError &error) {
        EXPECT_TRUE(error.text().contains(path())) << error.text().toStdString();
    }
    EXPECT_EQ(fileBytes(path()), "kept");
    EXPECT_EQ(entries(), QStringList{sessionfile::fileName()});
}

struct Malformed
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    QByteArray bytes;
};

void PrintTo(const Malformed &m, std::ostream *os)
{
    *os << m.name;
}

// SessionFileTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class MalformedSessionTest : public SessionFileTest, public testing::WithParamInterface<Malformed>
{ };

/// A good session's JSON with one entry replaced by other JSON.
QByteArray withEntry(const char *key, const QByteArray &json)
{
    QJsonObject object = QJsonDocument::fromJson(sessionfile::encode(Session::of(SkinProject()))).object();
    // QJsonDocument parses a whole document, not a bare value, so the JSON is wrapped first: 2
    // becomes {"v": 2} and is taken out again. JSON that does not parse would give an undefined
    // value, and insert would then remove the key.
    object.insert(QLatin1String(key), QJsonDocument::fromJson("{\"v\": " + json + "}").object().value(u"v"_s));
    return QJsonDocument(object).toJson();
}

// A file that is not this program's session, or would put a text in another field, is refused
// with the path in the message: it is never read as a skin.
TEST_P(MalformedSessionTest, IsRefusedNamingTheFile)
{
    ASSERT_TRUE(writeAll(path(), GetParam().bytes));
    try {
        (void)sessionfile::read(path());
        ADD_FAILURE() << "read as a session";
    } catch (const IoError &error) {
        EXPECT_TRUE(error.text().startsWith(u"セッションファイル "_s + path())) << error.text().toStdString();
    }
}

// Each case breaks one thing. The path list has 17 + 1 = 18 entries, one short of the 19 slots.
// The coordinate list has 1 + 37 = 38, with only the first a number instead of a text. The
// truncated case loses its last 9 bytes, the closing brace among them.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSessionTest,
    testing::Values(
        Malformed{"Empty", ""}, Malformed{"NotJson", "slotPaths=1"}, Malformed{"Array", "[]"},
        Malformed{"Truncated", sessionfile::encode(Session::of(SkinProject())).chopped(9)},
        Malformed{"OtherProgram", withEntry("program", "\"other\"")},
        Malformed{"LaterFormat", withEntry("format", "2")},
        Malformed{"EighteenPaths", withEntry("slotPaths", "[" + QByteArray("\"\",").repeated(17) + "\"\"]")},
        Malformed{"NumberAsCoordinate", withEntry("coordinates", "[1" + QByteArray(",\"0\"").repeated(37) + "]")},
        Malformed{"NoOutputName", withEntry("outputName", "null")}),
    [](const testing::TestParamInfo<Malformed> &info) { return std::string(info.param.name); });

// With a limit of M, adding 1 to M + 2 pushes out 1 and 2. Adding 5 again moves it to the front
// instead of repeating it, so M + 2, the newest until then, comes second.
TEST(SessionTest, RecentSkinsNewestFirstOnceAndBounded)
{
    Session session;
    for (int i = 1; i <= Session::MaxRecentSkins + 2; ++i)
        session.addRecentSkin(u"/s/%1.txt"_s.arg(i));
    session.addRecentSkin(u"/s/5.txt"_s);
    ASSERT_EQ(session.recentSkins.size(), Session::MaxRecentSkins);
    EXPECT_EQ(session.recentSkins.first(), u"/s/5.txt"_s);
    EXPECT_EQ(session.recentSkins.count(u"/s/5.txt"_s), 1);
    EXPECT_EQ(session.recentSkins.at(1), u"/s/%1.txt"_s.arg(Session::MaxRecentSkins + 2));
    EXPECT_FALSE(session.recentSkins.contains(u"/s/2.txt"_s)) << "the oldest beyond the limit go";
}

/// Runs the event loop until done() holds; a generous bound only keeps a fault from hanging.
bool waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer bound(30000);
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Asked once more, so a condition met in the last round counts even if the bound has run out
    // by then.
    return done();
}

TEST_F(SessionFileTest, WriterWritesABurstOnceAndTheLatestState)
{
    Session state = Session::of(SkinProject());
    int writes = 0;
    QStringList failures;
    // The callback reads state by reference when the writer asks for it, so the file should hold
    // the last text, with 19 x's, whichever change started the wait.
    SessionWriter writer(path(), [&] { return state; });
    writer.onWritten = [&](const QString &failure) {
        ++writes;
        if (!failure.isEmpty())
            failures << failure;
    };
    for (int i = 0; i < 20; ++i) {
        state.values[0] = u"/typed/"_s + QString(i, u'x');
        writer.changed();
    }
    // No event has been processed since the first change, so this shows that changed() itself does
    // not write.
    EXPECT_TRUE(entries().isEmpty()) << "a change waits for the burst to end";
    EXPECT_TRUE(writer.pending());
    ASSERT_TRUE(waitFor([&] { return writes > 0; }));
    // waitFor returns after the first write. The count shows there was one by then, and the
    // pending() check below that no other is waiting.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(sessionfile::read(path()), state);
    EXPECT_FALSE(writer.pending());
}

TEST_F(SessionFileTest, WriterWritesWhatWaitsWhenItGoes)
{
    // Declared outside the inner block because the writer still calls the lambda while it is being
    // destroyed.
    Session state = everyTextDifferent();
    {
        // Neither flush() nor the event loop runs here, so the write can only come from the
        // writer's destruction at the end of the block.
        SessionWriter writer(path(), [&] { return state; });
        writer.changed();
    }
    EXPECT_EQ(sessionfile::read(path()), state);
}

TEST_F(SessionFileTest, WriterTellsAFailedWriteAndTriesAgainAtTheNextChange)
{
    ASSERT_TRUE(writeAll(path(), "kept"));
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QStringList told;
    SessionWriter writer(path(), [] { return everyTextDifferent(); });
    writer.onWritten = [&](const QString &failure) { told << failure; };
    writer.changed();
    // flush() writes and reports before it returns, so the result can be checked without running
    // the event loop.
    writer.flush();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(path())) << told[0].toStdString();
    EXPECT_EQ(fileBytes(path()), "kept");

    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
    writer.changed();
    writer.flush();
    ASSERT_EQ(told.size(), 2);
    // An empty text reports success, so onWritten is called for good writes as well as failed
    // ones.
    EXPECT_EQ(told[1], QString());
    EXPECT_EQ(sessionfile::read(path()), everyTextDifferent());
}

} // namespace
